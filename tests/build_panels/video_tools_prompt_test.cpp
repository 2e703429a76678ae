// The "Video tools needed" prompt: the spinner row alone while a download runs, and the download
// button above the failure with its two ways to install by hand.
#include "app/settings_window/video_tools_prompt.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

namespace {

using picture_panels_test::PanelFrames;

// One prompt is drawn frame after frame while the two inputs change under it, so each step also
// shows that nothing from the step before stays on screen.
TEST(VideoToolsPrompt, ShowsTheSpinnerAloneWhileDownloadingAndTheDownloadAboveAFailure) {
    const std::string intro = "Video trim needs ffmpeg, which isn't installed yet. This is a one-time download.";
    bool downloading = true;
    // Set from the start, so the first frame proves that a running download hides the failure and
    // the button.
    std::optional<std::string> failure = "checksum";
    app::ui::VideoToolsPromptAsk ask;
    // The lambda captures by reference: a change to downloading or failure counts from the next
    // frame on, and ask holds the answer of the latest drawing.
    PanelFrames frames([&] { ask = app::ui::video_tools_prompt(downloading, failure); });
    frames.frame();
    EXPECT_EQ(frames.rows(), (std::vector<std::string>{intro, "(spinner)", "Downloading…"}))
        << "an earlier failure waits while a download runs";

    downloading = false;
    frames.frame();
    EXPECT_EQ(frames.rows(), (std::vector<std::string>{intro, "Download Video Tools", "Download failed: checksum",
                                                             "Open manual install page", "Show me where to put it"}));
    // The first pair is spelled out because the braced list takes its element type from it.
    for (const auto& [label, field] : {std::pair{"Download Video Tools", &app::ui::VideoToolsPromptAsk::download},
                                       {"Open manual install page", &app::ui::VideoToolsPromptAsk::open_manual_page},
                                       {"Show me where to put it", &app::ui::VideoToolsPromptAsk::show_folder}}) {
        frames.frame({label});
        EXPECT_TRUE(ask.*field) << label;
        // Together with the check above, a sum of 1 means the other two flags are false, also the
        // one pressed a round earlier.
        EXPECT_EQ(int(ask.download) + int(ask.open_manual_page) + int(ask.show_folder), 1) << label;
    }

    failure.reset();
    frames.frame();
    EXPECT_EQ(frames.rows(), (std::vector<std::string>{intro, "Download Video Tools"}));
}

}  // namespace
