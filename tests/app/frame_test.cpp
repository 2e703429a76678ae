// Frames of the real App with fakes: the set-up screen and its connection card, the automatic
// connect, the top panel once connected, the title and the redraw requests.
#include "fakes.h"
#include "headless.h"

#include <gtest/gtest.h>

using namespace app_test;
using namespace std::chrono_literals;

namespace {
std::vector<std::string> calls_of(const Rig& rig) { return *rig.calls; }
}

TEST(Frame, DisconnectedAtStartShowsTheConnectionCardAndNoTopBar) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("setup_card"));
    EXPECT_TRUE(ui.drawn.has("Korvane checks that OBS is ready, then starts it for you."));
    const auto* connect = ui.drawn.find("Connect to OBS", "button");
    ASSERT_NE(connect, nullptr);
    EXPECT_TRUE(connect->enabled);
    EXPECT_FALSE(ui.drawn.has("🖥 Show OBS")) << "the set-up screen ends the frame before the top bar";
    EXPECT_EQ(rig.app->repaint_after(), 750ms);
    EXPECT_EQ(rig.host.titles, std::vector<std::string>{"Untitled show — Korvane 1.1.17"});
    ui.frame(*rig.app);
    EXPECT_EQ(rig.host.titles.size(), 1u) << "the same title is not sent again";
}

TEST(Frame, ConnectClickStartsAnAttemptAndTheCardFollowsItsStages) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"Connect to OBS"});
    ASSERT_EQ(rig.obs->connects.size(), 1u);
    EXPECT_EQ(rig.obs->connects[0].host, "localhost");
    EXPECT_EQ(rig.obs->connects[0].port, "4475") << "the login read from OBS's WebSocket settings";
    EXPECT_EQ(rig.obs->connects[0].password, "secret");

    struct Case { int phase; const char* label; bool show_obs; } cases[] = {
        {0, "Starting OBS…", false},
        {1, "Waiting for OBS to finish starting — answer any OBS dialogs", true},
        {2, "Setting up Korvane's scenes in OBS…", false},
        {3, "OBS is waiting on a window of its own — answer it, and Korvane carries on", true},
        {4, "Connecting…", false},
    };
    for (auto& c : cases) {
        rig.obs->news.push_back(app::obs_news::Stage{c.phase});
        ui.frame(*rig.app);
        EXPECT_TRUE(ui.drawn.has(c.label)) << c.phase;
        EXPECT_EQ(ui.drawn.has("🖥 Show OBS"), c.show_obs) << c.phase;
        EXPECT_FALSE(ui.drawn.find("Connect to OBS", "button")) << "no Connect button while connecting";
    }
    rig.obs->news.push_back(app::obs_news::Stage{1});
    ui.frame(*rig.app, {"🖥 Show OBS"});
    EXPECT_EQ(calls_of(rig).back(), "open_obs_app");

    rig.obs->news.push_back(app::obs_news::Reconnecting{3});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Reconnecting… (attempt 3)"));
    EXPECT_TRUE(ui.drawn.has("🖥 Show OBS")) << "the button still follows the phase";

    rig.obs->news.push_back(app::obs_news::ConnectFailed{"OBS didn't answer on port 4475."});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Connect to OBS", "button")->enabled);
    EXPECT_TRUE(ui.drawn.has("OBS didn't answer on port 4475.")) << "the error under the button";
}

TEST(Frame, ConnectedShowsTheTopPanelAndRepaintsEvery33ms) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.has("setup_card"));
    EXPECT_TRUE(ui.drawn.has("🖥 Show OBS"));
    EXPECT_FALSE(ui.drawn.find("Connect to OBS", "button")) << "no connection row while connected";
    EXPECT_EQ(ui.drawn.labels("separator").size(), 1u) << "menu row and one separator";
    EXPECT_EQ(rig.app->repaint_after(), 33ms);
    EXPECT_TRUE(ui.drawn.has("Connected to OBS.")) << "the status line";

    ui.frame(*rig.app, {"🖥 Show OBS"});
    auto calls = calls_of(rig);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "show_obs_window");
    EXPECT_EQ(calls.back(), "open_obs_app");
    EXPECT_EQ(rig.app->obs_view().show_obs_presses, 1u);

    // Lost after the first connection: the main window stays, with the connection row.
    rig.obs->connected = false;
    rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    rig.obs->news.push_back(app::obs_news::Reconnecting{1});
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.has("setup_card"));
    EXPECT_TRUE(ui.drawn.has("Reconnecting… (attempt 1)"));
    EXPECT_FALSE(ui.drawn.find("Connect to OBS", "button")->enabled);
    EXPECT_EQ(rig.app->status().history.back().text, "Reconnecting to OBS… (attempt 1)");
}

TEST(Frame, VersionNoticeShowsWhileDisconnected) {
    Headless ui;
    Rig rig;
    rig.readiness->app = "/opt/obs";  // found by the first probe
    rig.readiness->version = "28.1.0";
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    rig.obs->connected = false;
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("⚠ OBS 28.1.0 is too old for Korvane — 29.0 or newer is required."));
    EXPECT_TRUE(ui.drawn.find("Connect to OBS", "button"));
    EXPECT_EQ(ui.drawn.labels("separator").size(), 2u);
}

TEST(AutoConnect, ProbesAtMostEvery750msAndNeverReadsARemoteObs) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->reads, 1);
    rig.clock += 750ms;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->reads, 2);
    EXPECT_EQ(rig.readiness->version_reads, 1) << "the version is read again only for another OBS";

    app::SettingsCopy remote;
    remote.obs_host = "192.168.1.20";
    Rig far(remote);
    // Korvane always runs its own OBS, so the host alone never makes it remote.
    ui.frame(*far.app);
    EXPECT_EQ(far.readiness->reads, 1);
}

TEST(AutoConnect, PluginGoesInOnceObsHasQuitThenConnectsByItself) {
    Headless ui;
    Rig rig;
    rig.readiness->installed = "0.9";  // outdated
    rig.readiness->running = true;
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("⚠ Quit OBS Studio to finish setup"));
    EXPECT_FALSE(ui.drawn.find("Connect to OBS", "button")->enabled) << "held while the plugin step is pending";
    EXPECT_EQ(rig.readiness->installs, 0) << "never while OBS runs";
    EXPECT_TRUE(rig.obs->connects.empty());

    rig.readiness->running = false;
    rig.clock += 750ms;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->installs, 1);
    rig.clock += 750ms;
    ui.frame(*rig.app);
    ASSERT_EQ(rig.obs->connects.size(), 1u) << "the set-up finished once OBS closed";
    rig.clock += 750ms;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.obs->connects.size(), 1u) << "one attempt while it is in progress";
}

TEST(AutoConnect, AHeldInstallOutcomeIsNotRetried) {
    Headless ui;
    Rig rig;
    rig.readiness->installed = std::nullopt;
    rig.readiness->install_ok = false;
    for (int i = 0; i < 4; ++i) {
        ui.frame(*rig.app);
        rig.clock += 800ms;
    }
    EXPECT_EQ(rig.readiness->installs, 1);
    EXPECT_TRUE(ui.drawn.has("Couldn't install the companion plugin: disk full"));
}

TEST(AutoConnect, ProfileIsPreparedWhenTheServerIsOff) {
    Headless ui;
    Rig rig;
    rig.readiness->websocket = {app::WebsocketReading::NotUsable, 0, "", "OBS's WebSocket server is off"};
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->prepares, 1);
    EXPECT_EQ(rig.app->readiness().websocket, app::WebsocketState::Ready);
    EXPECT_EQ(rig.app->obs_view().obs_port_text, "4476");
    EXPECT_EQ(rig.app->status().history.back().text, "Turned on OBS's WebSocket server so Korvane can connect.");
}

TEST(AutoConnect, RegainingTheFocusHidesObsOnce) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.host.is_focused = false;
    ui.frame(*rig.app);
    rig.host.is_focused = true;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_EQ(std::count(rig.calls->begin(), rig.calls->end(), "hide_obs_window"), 1);
}

TEST(Construction, FillsTheConnectionFormAndNotesACrashStart) {
    Rig rig({}, {"--recovered-from-crash"});
    EXPECT_EQ(rig.app->obs_view().obs_host_text, "localhost");
    EXPECT_EQ(rig.app->obs_view().obs_port_text, "4455");
    EXPECT_TRUE(rig.app->recovered_from_crash());
    EXPECT_TRUE(rig.app->settings().private_obs);
    EXPECT_EQ(rig.app->settings().first_launch.size(), 10u);
    EXPECT_TRUE(std::holds_alternative<private_obs::verdict::Fine>(rig.app->obs_view().obs_compat));
    EXPECT_EQ(rig.app->mode(), app::AppMode::Show);
    EXPECT_FALSE(rig.app->show_name());
}
