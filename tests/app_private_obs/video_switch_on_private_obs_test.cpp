// Changing OBS's video from the running App on Korvane's own private OBS (Debian's OBS 29 under
// Xvfb, with the companion plugin): a replay buffer started behind Korvane's back keeps a show
// with another video from opening and leaves OBS and the monitors as they were; a frame rate
// chosen in the "🎞 OBS video" window is taken, and the monitors' feeds, which the change
// stops, come back although their size stays the same.
#include "app/main_windows/main_windows_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/going_live/going_live_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app_on_private_obs.h"
#include "obs/obs_runtime.h"
#include "obs/stats_poll.h"
#include "obs/video_settings.h"
#include "private_obs/folders.h"
#include "support/build_paths.h"
#include "support/eventually.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace std::chrono_literals;
using namespace test_support;
using namespace private_obs_rig;

namespace {

bool said(const App& app, const std::string& text, bool error) {
    for (const auto& entry : app.status().history)
        if (entry.text == text && entry.is_error == error) return true;
    return false;
}

bool feeds_run(ObsTestClient& obs) {
    auto status = obs.call("CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "video_feed_status"}});
    const auto& data = status["responseData"];
    return data.value("preview_active", false) && data.value("program_active", false);
}

// The outputs on OBS's video as the plugin lists them, but for its own monitor feeds.
std::vector<std::string> running_beside_the_feeds(ObsTestClient& obs) {
    auto listed = obs.call("CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "list_video_outputs"}});
    std::vector<std::string> names;
    for (const auto& output : listed["responseData"].value("outputs", nlohmann::json::array()))
        if (output.value("kind", "") != "korvane_video_feed") names.push_back(output.value("name", ""));
    return names;
}

bool shows_picture(App& app, app::MonitorBus bus) {
    auto feed = app.monitor_desk().monitor_feed(bus);
    return feed.texture && *feed.texture && feed.status.empty();
}

std::string last_status(const App& app) {
    return app.status().history.empty() ? std::string() : app.status().history.back().text;
}

// Korvane connected to its own OBS, OBS's video read and both monitors showing the plugin's
// pictures; a client behind Korvane's back.
class VideoSwitchOnPrivateObs : public ::testing::Test {
protected:
    PrivateObsHome home;
    Korvane korvane;
    App& app = *korvane.app;
    std::unique_ptr<ObsTestClient> obs;

    void SetUp() override {
        ASSERT_TRUE(korvane.connect()) << "never connected: " << connection_story();
        ASSERT_TRUE(korvane.frames_until([&] { return app.obs_connection_desk().obs_facts().video_settings.has_value(); }, 30s));
        ASSERT_TRUE(korvane.frames_until([&] { return monitors_show_pictures(); }, 60s))
            << "the monitors never showed the feeds: " << app.monitor_desk().monitor_feed(app::MonitorBus::Preview).status;
        auto access = private_obs::read_websocket_config();
        ASSERT_TRUE(access && *access);
        obs = std::make_unique<ObsTestClient>((*access)->port, (*access)->password);
    }
    // The window closes as an operator's would: the exit step lets Korvane's OBS quit.
    void TearDown() override { app.on_exit(); }
    // What the App said while connecting, and where OBS's websocket is meant to be.
    std::string connection_story() const {
        std::string story = app.obs_connection_desk().obs_view().connect_error.value_or("") + "\n";
        for (const auto& entry : app.status().history) story += entry.text + "\n";
        auto access = private_obs::read_websocket_config();
        story += "websocket port " + (access && *access ? std::to_string((*access)->port) : std::string("none")) +
                 ", OBS " + (private_obs::running_pid() ? "running" : "not running");
        return story;
    }
    bool monitors_show_pictures() {
        return shows_picture(app, app::MonitorBus::Preview) && shows_picture(app, app::MonitorBus::Program);
    }
};

}  // namespace

TEST_F(VideoSwitchOnPrivateObs, AFrameRateChosenInTheWindowIsTakenAndTheMonitorsComeBack) {
    const auto before = *app.obs_connection_desk().obs_facts().video_settings;
    const bool at_25 = before.fps_numerator == 25 && before.fps_denominator == 1;
    const std::string rate = at_25 ? "30" : "25";

    korvane.ui.frame(app, {"Monitors"});
    korvane.ui.frame(app, {"🎞 OBS video…"});
    korvane.ui.frame(app);
    ASSERT_TRUE(korvane.ui.drawn.find(rate + " fps", "choice")) << "no frame rate " << rate << " in the window";
    const auto asked_before = app.monitor_desk().monitors_if_made()->requests_sent();
    const auto& monitors_shown = app.main_windows_desk().windows().monitors_shown;
    ASSERT_TRUE(monitors_shown);
    korvane.ui.frame(app, {rate + " fps"});
    EXPECT_TRUE(said(app, fmt::format("Asked OBS for {}x{} at {} fps.", before.output_width, before.output_height, rate),
                     false));
    // The monitors are put away while OBS changes its video.
    bool hidden_while_switching = false;
    ASSERT_TRUE(korvane.frames_until([&] {
        if (app.obs_connection_desk().obs_facts().pending_video_switch)
            hidden_while_switching = !monitors_shown && !korvane.ui.drawn.find("PROGRAM", "monitor");
        return !app.obs_connection_desk().obs_facts().pending_video_switch;
    }, 30s));
    EXPECT_TRUE(hidden_while_switching) << "the monitors stayed up while OBS changed its video";
    EXPECT_TRUE(monitors_shown) << "the monitors stayed away after the change";
    EXPECT_FALSE(app.obs_connection_desk().obs_facts().video_switch_error);
    auto in_obs = obs::read_video_settings(obs->call("GetVideoSettings"));
    ASSERT_TRUE(in_obs);
    EXPECT_EQ(in_obs->fps_numerator, at_25 ? 30u : 25u);
    EXPECT_EQ(in_obs->output_width, before.output_width);
    EXPECT_EQ(in_obs->base_width, before.base_width);

    // The change stopped the feeds; the monitors ask again at the same size and show pictures.
    ASSERT_TRUE(korvane.frames_until([&] { return monitors_show_pictures(); }, 30s))
        << "the monitors stayed at: " << app.monitor_desk().monitor_feed(app::MonitorBus::Preview).status;
    EXPECT_GT(app.monitor_desk().monitors_if_made()->requests_sent(), asked_before);
    EXPECT_TRUE(feeds_run(*obs));
    korvane.ui.frame(app);
    EXPECT_TRUE(korvane.ui.drawn.find("PROGRAM", "monitor"));

    // Monitors the operator put away stay away after the next change.
    korvane.ui.frame(app, {"Monitors"});
    korvane.ui.frame(app, {"🖥 Preview/Program monitors"});
    ASSERT_FALSE(monitors_shown) << "the Monitors menu's checkbox left the monitors up";
    korvane.ui.frame(app);
    EXPECT_FALSE(korvane.ui.drawn.find("PROGRAM", "monitor"));
    korvane.ui.frame(app, {(at_25 ? std::string("25") : std::string("30")) + " fps"});
    ASSERT_TRUE(app.obs_connection_desk().obs_facts().pending_video_switch) << "no second change asked for";
    ASSERT_TRUE(korvane.frames_until([&] { return !app.obs_connection_desk().obs_facts().pending_video_switch; }, 30s));
    EXPECT_FALSE(monitors_shown);
    EXPECT_FALSE(korvane.ui.drawn.find("PROGRAM", "monitor"));
}

TEST_F(VideoSwitchOnPrivateObs, AReplayBufferStartedBehindKorvanesBackKeepsAShowWithOtherVideoFromOpening) {
    const auto before = obs::read_video_settings(obs->call("GetVideoSettings"));
    ASSERT_TRUE(before);
    const obs::ui_event::VideoSettings shows{30, 1, 1280, 720, 1280, 720};
    ASSERT_FALSE(obs::video_settings_match(shows, *before)) << "the show's video must differ from OBS's";

    std::filesystem::create_directories(obs->call("GetRecordDirectory")["recordDirectory"].get<std::string>());
    obs->call("StartReplayBuffer");
    ASSERT_TRUE(eventually([&] { return !running_beside_the_feeds(*obs).empty(); }, 30s))
        << "OBS never started its replay buffer";
    EXPECT_TRUE(obs->call("GetReplayBufferStatus")["outputActive"].get<bool>());
    // The App learns of it from its own poll of OBS's outputs, as of one started in OBS's window.
    ASSERT_TRUE(korvane.frames_until([&] { return app.going_live_desk().going_live().replay_buffer_running; }, 30s))
        << "the App's output poll never saw the replay buffer";

    // Opening a show whose video is 1280×720: the App did not start the replay buffer, OBS's
    // list of outputs says it runs.
    const auto show = home.home.path() / "Demo.json";
    write_file(show, read_file(std::filesystem::path(test_data_dir()) / "show_format/fixtures/demo.json"));
    app.show_file_desk().open_show_checked(show);
    const std::string refusal = "Can't open this 1280×720, 30 fps show: stop the replay buffer first.";
    ASSERT_TRUE(korvane.frames_until([&] { return said(app, refusal, true); }, 30s))
        << "last status: " << last_status(app);
    EXPECT_FALSE(app.obs_connection_desk().obs_facts().pending_video_switch);
    EXPECT_FALSE(app.show_file_desk().show_name()) << "the show must not open";
    EXPECT_FALSE(said(app, "Opened show \"Demo\" (3 shots)", false));

    // OBS was left as it was: its video, its replay buffer and the monitors' feeds.
    auto after = obs::read_video_settings(obs->call("GetVideoSettings"));
    ASSERT_TRUE(after);
    EXPECT_TRUE(obs::video_settings_match(*before, *after));
    EXPECT_TRUE(obs->call("GetReplayBufferStatus")["outputActive"].get<bool>());
    EXPECT_TRUE(feeds_run(*obs)) << "the feeds were stopped for a change that could not happen";
    EXPECT_TRUE(korvane.frames_until([&] { return monitors_show_pictures(); }, 15s));

    // Once it is stopped the same show switches OBS and opens. (OBS lets go of the output's
    // video a moment after its status says it stopped.)
    obs->call("StopReplayBuffer");
    ASSERT_TRUE(eventually([&] { return running_beside_the_feeds(*obs).empty(); }, 30s));
    ASSERT_TRUE(korvane.frames_until([&] { return !app.going_live_desk().going_live().replay_buffer_running; }, 30s))
        << "the App's output poll never saw the replay buffer stop";
    app.show_file_desk().open_show_checked(show);
    ASSERT_TRUE(korvane.frames_until([&] { return said(app, "Opened show \"Demo\" (3 shots)", false); }, 60s))
        << "last status: " << last_status(app);
    EXPECT_TRUE(said(app, "Switched OBS to 1280×720, 30 fps for this show.", false));
}

// OBS frees its video and makes it anew at every change of size, while obs-websocket's other
// threads answer requests that read that video: OBS's statistics, which Korvane asks every 2 s,
// asked in the middle of a change ended OBS. Ten changes in a row with the monitors feeding and
// Korvane's statistics asked all the while (every 20 ms here) leave the same OBS running, at the
// size asked for each time, with the monitors showing again after each.
TEST_F(VideoSwitchOnPrivateObs, TenSizeChangesWithTheMonitorsFeedingLeaveTheSameObsRunning) {
    const auto obs_process = private_obs::running_pid();
    ASSERT_TRUE(obs_process);
    auto* handle = app.obs_control().handle();
    ASSERT_TRUE(handle);
    boost::asio::co_spawn(handle->runtime().executor(),
                          obs::poll_obs_stats(handle->client(), handle->events(), 20ms, handle->video_lock()),
                          boost::asio::detached);
    const auto before = *app.obs_connection_desk().obs_facts().video_settings;
    for (int change = 0; change < 10; ++change) {
        const bool large = change % 2 == 0;
        const std::uint32_t width = large ? 1920 : 1280, height = large ? 1080 : 720;
        const show_format::ShowVideo target{width, height, width, height, before.fps_numerator, before.fps_denominator};
        ASSERT_TRUE(korvane.frames_until([&] { return monitors_show_pictures() && feeds_run(*obs); }, 60s))
            << "change " << change << ": the monitors weren't feeding: "
            << app.monitor_desk().monitor_feed(app::MonitorBus::Preview).status;
        ASSERT_TRUE(app.show_file_desk().switch_obs_video(target, std::nullopt)) << "change " << change;
        ASSERT_TRUE(korvane.frames_until([&] { return !app.obs_connection_desk().obs_facts().pending_video_switch; }, 60s))
            << "change " << change << " never ended";
        ASSERT_EQ(private_obs::running_pid(), obs_process)
            << "OBS ended at change " << change << " to " << width << "x" << height << said_lines(app);
        EXPECT_FALSE(app.obs_connection_desk().obs_facts().video_switch_error) << "change " << change;
        auto in_obs = obs::read_video_settings(obs->call("GetVideoSettings"));
        ASSERT_TRUE(in_obs);
        EXPECT_EQ(in_obs->base_width, width) << "change " << change;
        EXPECT_EQ(in_obs->output_height, height) << "change " << change;
    }
    EXPECT_TRUE(korvane.frames_until([&] { return monitors_show_pictures() && feeds_run(*obs); }, 60s));
    EXPECT_EQ(private_obs::running_pid(), obs_process);
    // Each change was OBS's UI thread's, with the feeds' views let go of first and made again after.
    const auto logs = private_obs::logs_dir();
    const auto log = logs ? private_obs::newest_log(*logs) : std::nullopt;
    ASSERT_TRUE(log);
    const std::string text = read_file(*log);
    std::size_t rebuilt = 0;
    for (auto at = text.find("; feeds made again"); at != std::string::npos; at = text.find("; feeds made again", at + 1))
        ++rebuilt;
    EXPECT_EQ(rebuilt, 10u) << last_lines(text, 60);
}
