// "Video tools needed": the window a video trim opens when ffmpeg isn't there, offering the
// one-time download the Settings window's Basic tab also offers; the two share one download,
// whose result the frame takes every frame.
#include "app/app.h"

#include "app/main_windows/window_frame.h"
#include "app/onboarding/open_link.h"
#include "app/settings_window/settings_texts.h"
#include "app/settings_window/video_tools.h"
#include "app/ui/trim_rows.h"
#include "app/ui/widgets.h"
#include "library/ffmpeg_download.h"
#include "library/ffmpeg_tools.h"
#include "private_obs/discovery.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

#include <filesystem>

namespace t = app::texts::settings_window;

namespace app {

void start_video_tools_download(SettingsWindowState& state) {
    state.ffmpeg_download_failure.reset();
    state.ffmpeg_download = std::make_shared<Channel<std::optional<std::string>>>();
    library::spawn_ffmpeg_download(Sender<std::optional<std::string>>(state.ffmpeg_download), library::pinned_ffmpeg(),
                                   library::ffmpeg_download_dir());
}

void video_tools_failure(App& app, const std::string& failure) {
    ImGui::PushTextWrapPos(0.0f);
    ui::text(fmt::format(fmt::runtime(t::download_failed), failure), colors::rgb(0xf38ba8));
    ImGui::PopTextWrapPos();
    if (ui::button("Open manual install page") && !open_https_link(t::manual_install_page))
        app.set_status("Couldn't open the manual install page.", true);
    ImGui::SameLine();
    if (ui::button("Show me where to put it")) {
        const auto folder = library::ffmpeg_download_dir();
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        private_obs::reveal_in_finder(folder);
    }
}

}  // namespace app

void App::video_tools_results() { ffmpeg_download_upkeep(windows_.settings_window); }

void App::ffmpeg_download_upkeep(app::SettingsWindowState& state) {
    if (!state.ffmpeg_download) return;
    auto answer = state.ffmpeg_download->try_recv();
    if (!answer) {
        request_repaint_after(std::chrono::milliseconds(200));
        return;
    }
    state.ffmpeg_download.reset();
    state.ffmpeg_download_failure = *answer;
    if (*answer) {
        set_status(fmt::format("Video tools download failed: {}", **answer), true);
        return;
    }
    set_status("Video tools downloaded successfully.", false);
    windows_.video_tools_open = false;
}

void App::video_tools_window() {
    auto& w = windows_;
    if (!w.video_tools_open) return;
    auto& state = w.settings_window;
    bool open = true;
    if (app::begin_centred_window("Video tools needed", open, 460, false)) {
        ImGui::PushTextWrapPos(0.0f);
        app::ui::text("Video trim needs ffmpeg, which isn't installed yet. This is a one-time download.");
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 8));
        if (state.ffmpeg_download) {
            app::ui::video_tools_progress();
        } else {
            if (app::ui::button(t::download_tools)) app::start_video_tools_download(state);
            if (state.ffmpeg_download_failure) {
                ImGui::Dummy(ImVec2(0, 6));
                app::video_tools_failure(*this, *state.ffmpeg_download_failure);
            }
        }
    }
    ImGui::End();
    if (!open) w.video_tools_open = false;
}
