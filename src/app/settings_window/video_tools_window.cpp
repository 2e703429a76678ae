// "Video tools needed": the window a video trim opens when ffmpeg isn't there, offering the
// one-time download the Settings window's Basic tab also offers; the two share one download,
// whose result the frame takes every frame.
#include "app/settings_window/settings_window_desk.h"

#include "app/desk_context.h"

#include "app/ui/window_frame.h"
#include "app/ui/open_link.h"
#include "app/settings_window/settings_texts.h"
#include "app/settings_window/video_tools.h"
#include "app/settings_window/video_tools_prompt.h"
#include "app/ui/widgets.h"
#include "library/ffmpeg_download.h"
#include "library/ffmpeg_tools.h"
#include "private_obs/discovery.h"

#include <fmt/format.h>
#include <imgui.h>

#include <filesystem>

namespace t = app::texts::settings_window;

namespace app {

// The channel pointer doubles as the running flag: non-null means a download is under way, and
// ffmpeg_download_upkeep clears it when the answer comes. Dropping the old failure first keeps a
// retry from showing the last reason.
void start_video_tools_download(SettingsWindowState& state) {
    state.ffmpeg_download_failure.reset();
    state.ffmpeg_download = std::make_shared<Channel<std::optional<std::string>>>();
    library::spawn_ffmpeg_download(Sender<std::optional<std::string>>(state.ffmpeg_download), library::pinned_ffmpeg(),
                                   library::ffmpeg_download_dir());
}

// The three requests are checked independently, and an ask with nothing set does nothing, so it
// can be called every frame.
void carry_out_video_tools_ask(DeskContext& context, SettingsWindowState& state, const ui::VideoToolsPromptAsk& ask) {
    if (ask.download) start_video_tools_download(state);
    if (ask.open_manual_page && !open_https_link(t::manual_install_page))
        context.set_status("Couldn't open the manual install page.", true);
    if (ask.show_folder) {
        // Made first, so the file manager has a folder to open; a failure here shows as nothing.
        const auto folder = library::ffmpeg_download_dir();
        // Passing an error code keeps create_directories from throwing on a file system error; a
        // folder that already exists is no error.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        private_obs::reveal_in_finder(folder);
    }
}

void video_tools_failure(DeskContext& context, SettingsWindowState& state, const std::string& failure) {
    carry_out_video_tools_ask(context, state, ui::video_tools_failure_rows(failure));
}

}  // namespace app

void app::SettingsWindowDesk::video_tools_results() { ffmpeg_download_upkeep(settings_window_); }

void app::SettingsWindowDesk::ffmpeg_download_upkeep(app::SettingsWindowState& state) {
    if (!state.ffmpeg_download) return;
    // Two optionals are nested here. An empty outer one means no answer yet; an outer one holding
    // an empty inner one means installed; an inner text is the reason for the failure.
    auto answer = state.ffmpeg_download->try_recv();
    if (!answer) {
        // Asks for another frame in 200 ms, so the answer is looked for again even without input
        // from the operator.
        hooks_.request_repaint_after(std::chrono::milliseconds(200));
        return;
    }
    // The answer is already held locally, so the channel can go. This ends the running state on
    // success and failure alike, and lets the download button come back.
    state.ffmpeg_download.reset();
    state.ffmpeg_download_failure = *answer;
    if (*answer) {
        ctx_.set_status(fmt::format("Video tools download failed: {}", **answer), true);
        return;
    }
    ctx_.set_status("Video tools downloaded successfully.", false);
    // Only success closes the window; after a failure it stays open with the reason and the
    // download button for another try.
    video_tools_open_ = false;
}

void app::SettingsWindowDesk::video_tools_window() {
    if (!video_tools_open_) return;
    auto& state = settings_window_;
    bool open = true;
    // The if covers only the prompt. End follows whatever was returned, as ImGui requires for each
    // Begin.
    if (app::begin_centred_window("Video tools needed", open, 460, false))
        app::carry_out_video_tools_ask(ctx_, state,
                                       app::ui::video_tools_prompt(state.ffmpeg_download != nullptr,
                                                                   state.ffmpeg_download_failure));
    ImGui::End();
    // Closing the window doesn't stop the download, since the channel stays in the shared state
    // and is still polled.
    if (!open) video_tools_open_ = false;
}
