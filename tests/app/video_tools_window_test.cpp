// "Video tools needed" on frames of the real App: its download is the Settings window's, a build
// without a pinned ffmpeg says so in the window and on the status line, and tools on the search
// path that run are taken without a download.
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "status_history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace app_test;

// A connected App with the "Video tools needed" window open and drawn once.
void open_video_tools(Rig& rig, Headless& ui) {
    auto& app = *rig.app;
    ui.frame(app);
    rig.connect_now();
    ui.frame(app);
    app.main_windows_desk().close_start_screen();
    app.settings_window_desk().open_video_tools_window();
    ui.frame(app);
}

TEST(VideoToolsWindow, ABuildWithoutAPinnedDownloadSaysSoAndOffersTheManualWays) {
    Rig rig;
    Headless ui;
    auto& app = *rig.app;
    open_video_tools(rig, ui);
    ASSERT_TRUE(ui.drawn.find("Video tools needed", "window"));
    EXPECT_TRUE(ui.drawn.has("Video trim needs ffmpeg, which isn't installed yet. This is a one-time download."));
    // No ffmpeg on the search path: the download is tried.
    test_support::TempDir no_tools;
    test_support::ScopedEnv path("PATH", no_tools.path().string());
    ui.frame(app, {"Download Video Tools"});
    const std::string failure = "download failed: this build has no ffmpeg download";
    ASSERT_TRUE(ui.frames_until(app, [&] { return ui.drawn.has("Download failed: " + failure); }, std::chrono::seconds(20)));
    EXPECT_TRUE(status_said(app, "Video tools download failed: " + failure, true));
    EXPECT_TRUE(ui.drawn.find("Open manual install page", "button"));
    EXPECT_TRUE(ui.drawn.find("Show me where to put it", "button"));
    EXPECT_TRUE(ui.drawn.find("Download Video Tools", "button")) << "offered again";
    EXPECT_TRUE(app.settings_window_desk().video_tools_open()) << "a failure leaves the window open";
    // The Settings window's Basic tab shows the same failure.
    EXPECT_EQ(app.settings_window_desk().settings_window_state().ffmpeg_download_failure, failure);
}

TEST(VideoToolsWindow, ToolsOnTheSearchPathThatRunAreTakenAndTheWindowCloses) {
    Rig rig;
    Headless ui;
    auto& app = *rig.app;
    open_video_tools(rig, ui);
    test_support::TempDir tools;
    for (const char* tool : {"ffmpeg", "ffprobe"}) {
        test_support::write_file(tools / tool, "#!/bin/sh\nexit 0\n");
        ::chmod((tools / tool).c_str(), 0755);
    }
    test_support::ScopedEnv path("PATH", tools.path().string() + ":/usr/bin:/bin");
    ui.frame(app, {"Download Video Tools"});
    ASSERT_TRUE(ui.frames_until(app, [&] { return !app.settings_window_desk().video_tools_open(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(status_said(app, "Video tools downloaded successfully.", false));
    EXPECT_FALSE(app.settings_window_desk().settings_window_state().ffmpeg_download_failure);
}

}  // namespace
