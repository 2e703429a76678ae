/*
 * Draws the main window as one fixed, undecorated ImGui window, and records at construction
 * whether the command line holds the recovery flag.
 */
#include "app/app.h"

#include "diagnostics/panic.h"
#include "ui/fonts.h"
#include "window_options.h"

#include <imgui.h>

#include <algorithm>

App::App(std::vector<std::string> args) : args_(std::move(args)) {
    // Searches the member because args has already been moved from.
    recovered_from_crash_ =
        std::find(args_.begin(), args_.end(), diagnostics::recovered_flag) != args_.end();
}

void App::update() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Repeated each frame so the window follows the viewport's resizes.
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("##main_window", nullptr, flags);
    ImGui::PushFont(fonts::font(fonts::TextStyle::Heading));
    ImGui::TextUnformatted("Korvane");
    ImGui::PopFont();
    ImGui::TextDisabled("🔴 Not connected to OBS");
    // ImGui needs this whatever Begin returned.
    ImGui::End();
}
