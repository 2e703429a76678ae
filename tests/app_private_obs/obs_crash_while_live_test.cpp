// Korvane's own OBS killed while it streams to an RTMP receiver on 127.0.0.1 and records
// (Debian's OBS 29 under Xvfb, in a home of the test's own), twice, 40 to 60 s apart. Each time
// the operator is told at once that the stream and the recording stopped, Korvane starts OBS
// again by itself, both monitors show OBS's pictures within 10 s of the new connection, and the
// window's Start Stream and Start Record buttons go out again at the first click: the stream
// reaches a new receiver, the recording goes into a file of its own and the one cut short stays.
#include "app/desk_hooks/outputs_cut.h"
#include "app/going_live/going_live_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app_on_private_obs.h"
#include "rtmp_receiver.h"
#include "process/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace std::chrono_literals;
using namespace test_support;
using namespace private_obs_rig;
namespace fs = std::filesystem;

namespace {

const std::string stream_key = "crashkey42";

bool both_monitors_show_pictures(App& app) {
    auto preview = app.monitor_desk().monitor_feed(app::MonitorBus::Preview);
    auto program = app.monitor_desk().monitor_feed(app::MonitorBus::Program);
    return preview.texture && preview.status.empty() && program.texture && program.status.empty();
}

std::set<fs::path> recordings(const fs::path& folder) {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.insert(entry.path());
    return files;
}

}  // namespace

TEST(ObsCrashWhileLive, EachKillIsToldTheMonitorsComeBackAndStartStreamGoesOutAgain) {
    PrivateObsHome home;
    TempDir scratch;
    // Straight to the show's window, as after the start screen.
    ScopedEnv straight_in{"KORVANE_AUDIO_EXPANDED", "1"};
    Korvane korvane;
    auto& app = *korvane.app;
    ASSERT_TRUE(korvane.connect()) << "never connected";
    const int port = free_loopback_port();
    const std::string server = "rtmp://127.0.0.1:" + std::to_string(port) + "/live";

    // OBS's own stream settings point at the receiver; its recordings go into a folder of the test's.
    {
        auto obs = behind_korvanes_back();
        obs.call("SetStreamServiceSettings",
                 {{"streamServiceType", "rtmp_custom"}, {"streamServiceSettings", {{"server", server}, {"key", stream_key}}}});
    }
    ASSERT_TRUE(korvane.frames_until([&] { return both_monitors_show_pictures(app); }, 30s))
        << "the monitors never showed OBS's pictures after the first connection" << said_lines(app);

    int receivers = 0;
    std::optional<RtmpReceiver> receiver;
    std::set<fs::path> kept_files;
    std::optional<fs::path> record_folder;
    // Start Stream and Start Record as the window's buttons, each at its first click.
    auto go_live = [&] {
        receiver.emplace(scratch.path(), ++receivers, server + "/" + stream_key);
        ASSERT_TRUE(korvane.frames_until([&] { return listening_on(port); }, 20s)) << "the receiver never listened";
        korvane.ui.frame(app, {"🔴 Start Stream", "⏺ Start Record"});
        EXPECT_TRUE(korvane.ui.drawn.press.empty()) << "Start Stream or Start Record wasn't there to click";
        auto obs = behind_korvanes_back();
        ASSERT_TRUE(korvane.frames_until(
            [&] {
                return app.obs_connection_desk().obs_view().streaming && app.obs_connection_desk().obs_view().recording && receiver->heard() &&
                       obs.call("GetStreamStatus")["outputActive"].get<bool>() && obs_records(obs);
            },
            60s))
            << "not live again: Korvane streaming " << app.obs_connection_desk().obs_view().streaming << ", recording "
            << app.obs_connection_desk().obs_view().recording << ", receiver heard " << receiver->heard() << said_lines(app);
        EXPECT_FALSE(app.going_live_desk().going_live().outputs_cut) << "started again: nothing is stopped any more";
        record_folder = fs::path(obs.call("GetRecordDirectory")["recordDirectory"].get<std::string>());
    };
    go_live();
    if (HasFatalFailure()) return;

    for (int kill = 1; kill <= 2; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // 40 to 60 s on air before each kill.
        korvane.frames_until([] { return false; }, 42s);
        ASSERT_TRUE(app.obs_connection_desk().obs_view().streaming && app.obs_connection_desk().obs_view().recording) << "fell off air by itself" << said_lines(app);
        const auto files_before = recordings(*record_folder);

        const auto obs_pid = private_obs::running_pid();
        ASSERT_TRUE(obs_pid);
        const auto killed_at = app::Clock::now();
        ::kill(*obs_pid, SIGKILL);

        // Told at once, before OBS is back.
        ASSERT_TRUE(korvane.frames_until(
            [&] { return said(app, "⚠ OBS stopped while on air: the stream and the recording stopped with it.", killed_at); },
            10s))
            << said_lines(app);
        EXPECT_FALSE(app.obs_connection_desk().obs_view().streaming);
        EXPECT_FALSE(app.obs_connection_desk().obs_view().recording);
        korvane.ui.frame(app);
        EXPECT_TRUE(korvane.ui.drawn.has("⚠ STREAM AND RECORDING STOPPED — OBS quit") ||
                    korvane.ui.drawn.has("⚠ STREAM AND RECORDING STOPPED — OBS crashed"))
            << "the banner doesn't say it";

        // Korvane's own relaunch, then the monitors within 10 s of Connected.
        ASSERT_TRUE(korvane.frames_until(
            [&] { return said(app, "Connected to OBS", killed_at); }, 90s))
            << "OBS never came back" << said_lines(app);
        const auto connected_at = std::chrono::steady_clock::now();
        EXPECT_TRUE(korvane.frames_until([&] { return both_monitors_show_pictures(app); }, 10s))
            << "the monitors say \"" << app.monitor_desk().monitor_feed(app::MonitorBus::Preview).status << "\" and \""
            << app.monitor_desk().monitor_feed(app::MonitorBus::Program).status << "\" 10 s after Connected";
        EXPECT_LT(std::chrono::steady_clock::now() - connected_at, 11s);
        EXPECT_TRUE(said(app,
                         "⚠ The stream and the recording stopped when OBS crashed. OBS is back: click Start Stream "
                         "and Start Record to go on",
                         killed_at))
            << said_lines(app);
        korvane.ui.frame(app);
        EXPECT_TRUE(korvane.ui.drawn.has("⚠ STREAM AND RECORDING STOPPED — OBS crashed")) << "the banner doesn't say it";
        EXPECT_TRUE(korvane.ui.drawn.has("🔴 Start Stream")) << "the stream button doesn't offer a start";

        go_live();
        if (HasFatalFailure()) return;
        // The recording cut short is kept; the new one is another file.
        const auto files_after = recordings(*record_folder);
        for (const auto& file : files_before) EXPECT_TRUE(files_after.contains(file)) << file << " went";
        EXPECT_GT(files_after.size(), files_before.size()) << "no new recording file";
    }

    korvane.ui.frame(app, {"⏹ Stop Stream", "⏹ Stop Record"});
    auto obs = behind_korvanes_back();
    EXPECT_TRUE(korvane.frames_until([&] { return !app.obs_connection_desk().obs_view().streaming && !app.obs_connection_desk().obs_view().recording; }, 30s));
}
