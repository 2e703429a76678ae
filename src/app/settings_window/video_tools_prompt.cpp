/*
 * Draws the download prompt and its failure rows, and returns the buttons pressed as a
 * VideoToolsPromptAsk. Nothing is started or opened here; carry_out_video_tools_ask acts on the
 * answer.
 */
#include "app/settings_window/video_tools_prompt.h"

#include "app/settings_window/settings_texts.h"
#include "app/ui/trim_rows.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

namespace t = app::texts::settings_window;

VideoToolsPromptAsk video_tools_failure_rows(const std::string& failure) {
    VideoToolsPromptAsk ask;
    ImGui::PushTextWrapPos(0.0f);
    text(fmt::format(fmt::runtime(t::download_failed), failure), colors::rgb(0xf38ba8));
    ImGui::PopTextWrapPos();
    ask.open_manual_page = button("Open manual install page");
    ImGui::SameLine();
    ask.show_folder = button("Show me where to put it");
    return ask;
}

VideoToolsPromptAsk video_tools_prompt(bool downloading, const std::optional<std::string>& failure) {
    ImGui::PushTextWrapPos(0.0f);
    text("Video trim needs ffmpeg, which isn't installed yet. This is a one-time download.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 8));
    if (downloading) {
        video_tools_progress();
        // An ask with nothing set: while a download runs, no button is drawn that could start a
        // second one.
        return {};
    }
    // Kept apart until the end, because the failure rows return a whole new ask that would
    // overwrite it.
    const bool download = button(t::download_tools);
    VideoToolsPromptAsk ask;
    if (failure) {
        ImGui::Dummy(ImVec2(0, 6));
        ask = video_tools_failure_rows(*failure);
    }
    ask.download = download;
    return ask;
}

}  // namespace app::ui
