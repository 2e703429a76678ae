// The window's side of a tutorial run: this frame's input written to the event log, the marker
// files, the run's own connect, the tour's start and the timed close.
#include "app/app.h"
#include "app/main_windows/main_windows.h"
#include "diagnostics/log.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cfloat>

using namespace std::chrono_literals;

namespace {

// Named keys by ImGui's key map; letters and digits by their own code, the rest by number.
std::string tutorial_key_name(int index) {
    static constexpr std::pair<ImGuiKey_, const char*> named[] = {
        {ImGuiKey_Tab, "Tab"},         {ImGuiKey_LeftArrow, "ArrowLeft"}, {ImGuiKey_RightArrow, "ArrowRight"},
        {ImGuiKey_UpArrow, "ArrowUp"}, {ImGuiKey_DownArrow, "ArrowDown"}, {ImGuiKey_PageUp, "PageUp"},
        {ImGuiKey_PageDown, "PageDown"}, {ImGuiKey_Home, "Home"},         {ImGuiKey_End, "End"},
        {ImGuiKey_Insert, "Insert"},   {ImGuiKey_Delete, "Delete"},       {ImGuiKey_Backspace, "Backspace"},
        {ImGuiKey_Space, "Space"},     {ImGuiKey_Enter, "Enter"},         {ImGuiKey_Escape, "Escape"},
        {ImGuiKey_KeyPadEnter, "Enter"},
    };
    const auto& io = ImGui::GetIO();
    for (const auto& [key, name] : named)
        if (io.KeyMap[key] == index) return name;
    if ((index >= 'A' && index <= 'Z') || (index >= '0' && index <= '9')) return std::string(1, static_cast<char>(index));
    return fmt::format("Key{}", index);
}

// This frame's key presses, repeats and releases and the primary button's, as ImGui saw them.
std::vector<app::TutorialInput> frame_input() {
    std::vector<app::TutorialInput> events;
    const auto& io = ImGui::GetIO();
    for (int key = 0; key < static_cast<int>(std::size(io.KeysDown)); ++key) {
        if (ImGui::IsKeyPressed(key, true)) events.push_back({app::TutorialInput::Kind::Key, tutorial_key_name(key), true});
        else if (ImGui::IsKeyReleased(key))
            events.push_back({app::TutorialInput::Kind::Key, tutorial_key_name(key), false});
    }
    if (io.MouseClicked[0])
        events.push_back({app::TutorialInput::Kind::Pointer, {}, true, io.MouseClickedPos[0].x, io.MouseClickedPos[0].y});
    if (io.MouseReleased[0]) events.push_back({app::TutorialInput::Kind::Pointer, {}, false, io.MousePos.x, io.MousePos.y});
    if (!ImGui::IsMousePosValid(&io.MousePos) && ImGui::IsMousePosValid(&io.MousePosPrev))
        events.push_back({app::TutorialInput::Kind::PointerGone});
    return events;
}

}  // namespace

void App::tutorial_step() {
    if (!tutorial_) return;
    auto& run = *tutorial_;
    // Names and keys typed into a field stay out of the recording.
    app::record_tutorial_input(run, frame_input(), ImGui::GetIO().WantTextInput);
    app::tutorial_drop_markers(run);
    if (run.pending_drop) on_files_dropped({*std::exchange(run.pending_drop, std::nullopt)});

    const auto now = app::TutorialRun::Clock::now();
    const bool connected = services_.obs->is_connected();
    if (!connected && !obs_.connecting && (!run.last_connect || now - *run.last_connect >= 5s)) {
        run.last_connect = now;
        connect_obs();
        return;
    }
    std::error_code error;
    if (!run.tour_started && connected && windows_.start_screen_open &&
        std::filesystem::exists(run.rec_started, error)) {
        run.tour_started = true;
        app::write_event_now(run, {{"event", "open"}});
        start_tour(run.folder, run.folder / "show.json");
        return;
    }
    if (run.close_deadline && now >= *run.close_deadline) {
        run.close_deadline.reset();
        close_.confirmed = true;
        if (host_) host_->request_close();
    }
}

void App::start_tour(const std::filesystem::path& folder, const std::filesystem::path& file) {
    if (!services_.obs->is_connected()) return say("Connect to OBS first, then start the tour.");
    // A show file: its name, and its document carries the tour.
    auto read = show_format::load(file);
    const auto trimmed = [](std::string_view text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        return first == std::string_view::npos ? std::string_view{} : text.substr(first);
    };
    if (!read || trimmed(read->name).empty())
        return set_status(fmt::format("The tour's show {} couldn't be read.", file.string()), true);
    auto document = read->content ? show::ProjectFile::from_value(*read->content)
                                  : korvane::Result<show::ProjectFile>(show::ProjectFile{});
    if (!document) return set_status(fmt::format("The tour's show {} couldn't be read.", file.string()), true);
    diagnostics::log(fmt::format("Tour: \"{}\" from {}", read->name, folder.string()));
    start_tour(std::move(document->tour));
}
