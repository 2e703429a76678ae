// Frames of the real App with fakes: the set-up screen and its connection card, the automatic
// connect, the top panel once connected, the title and the redraw requests.
#include "fakes.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/show_files/show_file_desk.h"
#include "headless.h"

#include "app/monitors/monitor_layout.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>

using namespace app_test;
using namespace std::chrono_literals;

namespace {
// Returns a copy, so calls made later don't show up in it; it has to be taken again after each
// press whose calls matter.
std::vector<std::string> calls_of(const Rig& rig) { return *rig.calls; }

// The separators above the Audio Out panel (drawn in every frame, after the top panel and the
// TAKE row), not counting the one that opens it.
std::size_t top_panel_separators(const app::ui::Recorder& drawn) {
    // Counts up to the first monitor or the "🔊 Audio…" label, whichever comes first, and leaves
    // out a separator standing right before it. For example button, separator, button, separator,
    // monitor counts 2 and returns 1.
    std::size_t count = 0;
    const app::ui::DrawnItem* previous = nullptr;
    for (const auto& item : drawn.items) {
        // The central panel starts with the monitors.
        if (item.kind == "monitor" || item.label == "🔊 Audio…")
            return previous && previous->kind == "separator" ? count - 1 : count;
        if (item.kind == "separator") ++count;
        previous = &item;
    }
    // Neither end mark was drawn, so there is no opening separator to take off and the full count
    // is returned.
    return count;
}
}  // namespace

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
    // While disconnected a frame is asked for after 750 ms, the same pace at which OBS is probed;
    // once connected it is 33 ms.
    EXPECT_EQ(rig.app->repaint_after(), 750ms);
    EXPECT_EQ(rig.host.titles, std::vector<std::string>{"Untitled show — Korvane 1.1.17"});
    // A second frame with nothing changed, to show that the title is sent when it changes and not
    // with each frame.
    ui.frame(*rig.app);
    EXPECT_EQ(rig.host.titles.size(), 1u) << "the same title is not sent again";
}

TEST(Frame, TheTitleNamesTheShowAndTheShapesOfItsViews) {
    using show_format::ShowOrientation;
    // The same wide video serves for both views, so the signs in the title can only come from the
    // orientation: Portrait with a 1920 by 1080 video still gives ▯. A second view adds the other
    // shape after the first.
    const show_format::ShowVideo video{1920, 1080, 1920, 1080, 30, 1};
    struct Case { std::optional<show_format::ShowViews> views; const char* title; } cases[] = {
        {std::nullopt, "Gig — Korvane 1.1.17"},
        {show_format::ShowViews{ShowOrientation::Landscape, video, std::nullopt}, "Gig ▭ — Korvane 1.1.17"},
        {show_format::ShowViews{ShowOrientation::Portrait, video, video}, "Gig ▯▭ — Korvane 1.1.17"},
        {show_format::ShowViews{ShowOrientation::Landscape, video, video}, "Gig ▭▯ — Korvane 1.1.17"},
    };
    // A new App for each title, so that the last title sent belongs to this row.
    for (const auto& c : cases) {
        Headless ui;
        Rig rig;
        show_format::ShowFormat record;
        record.name = "Gig";
        record.views = c.views;
        // Gives the App a name and a record directly, with no show file on disk.
        rig.app->show_file_desk().name_show("Gig", std::move(record));
        ui.frame(*rig.app);
        ASSERT_FALSE(rig.host.titles.empty());
        EXPECT_EQ(rig.host.titles.back(), c.title);
    }
}

// The fake OBS records each attempt in connects and answers nothing by itself. The test plays its
// part by putting news in the queue, and the next frame takes that news in.
TEST(Frame, ConnectClickStartsAnAttemptAndTheCardFollowsItsStages) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"Connect to OBS"});
    ASSERT_EQ(rig.obs->connects.size(), 1u);
    EXPECT_EQ(rig.obs->connects[0].host, "localhost");
    EXPECT_EQ(rig.obs->connects[0].port, "4475") << "the login read from OBS's WebSocket settings";
    EXPECT_EQ(rig.obs->connects[0].password, "secret");

    // The Show OBS button belongs to phases 1 and 3, in which the operator may have to answer a
    // window of OBS's own; in the others there is nothing to answer.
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
    // The loop ended in phase 4, which has no Show OBS button, so the App is put back in phase 1
    // before the press.
    rig.obs->news.push_back(app::obs_news::Stage{1});
    ui.frame(*rig.app, {"🖥 Show OBS"});
    EXPECT_EQ(calls_of(rig).back(), "show_obs_not_connected") << "no connection to ask the plugin through yet";

    // The failure is told twice: as it stands under the button, and after "Connect failed: " in
    // the status line.
    rig.obs->news.push_back(app::obs_news::ConnectFailed{"OBS didn't answer on port 4475."});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Connect to OBS", "button")->enabled);
    EXPECT_TRUE(ui.drawn.has("OBS didn't answer on port 4475.")) << "the error under the button";
    EXPECT_EQ(rig.app->status().history.back().text, "Connect failed: OBS didn't answer on port 4475.");
    EXPECT_TRUE(rig.app->status().history.back().is_error);
    // 20 seconds is longer than the longest pause between reconnects, 15, so an attempt that was
    // coming would have been made by now.
    rig.clock += 20s;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.obs->connects.size(), 1u) << "a failed first attempt is not retried by itself";
}

TEST(Frame, ThePortIsCheckedBeforeAnAttemptStarts) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    // The bounds are those of a 16-bit port: 65535 passes and 65536 doesn't. A leading plus is
    // accepted, while an empty text, a minus, a space inside the number and a word are each
    // refused with the same message.
    struct Case { const char* port; bool starts; } cases[] = {
        {"+4475", true}, {"65535", true}, {"", false}, {"-1", false}, {"44 75", false}, {"65536", false}, {"port", false},
    };
    for (auto& c : cases) {
        rig.readiness->websocket.reading = app::WebsocketReading::Unreadable;  // the probe leaves the text alone
        // The view is handed out as const, so the test writes the text where the form's field
        // would have put it. The connect that follows reads it from there.
        const_cast<app::ObsView&>(rig.app->obs_connection_desk().obs_view()).obs_port_text = c.port;
        // Attempts add up over the rows, so each row looks at the difference it made.
        std::size_t before = rig.obs->connects.size();
        rig.app->obs_connection_desk().connect_obs();
        EXPECT_EQ(rig.obs->connects.size() - before, c.starts ? 1u : 0u) << c.port;
        if (!c.starts) EXPECT_EQ(rig.app->status().history.back().text, "Port must be a number.") << c.port;
        // Ends the attempt just started. Left open, it would keep the next valid port from
        // starting one of its own, as there is one attempt at a time.
        if (c.starts) rig.obs->news.push_back(app::obs_news::ConnectFailed{"no"});
        ui.frame(*rig.app);
    }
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
    EXPECT_EQ(top_panel_separators(ui.drawn), 1u) << "menu row and one separator";
    EXPECT_EQ(rig.app->repaint_after(), 33ms);
    EXPECT_TRUE(ui.drawn.has("Connected to OBS — Studio Mode enabled.")) << "the status line";
    // The call may stand anywhere in the list, since connecting makes others too, so the whole
    // list is searched.
    EXPECT_NE(std::find(rig.calls->begin(), rig.calls->end(), "hide_obs_window"), rig.calls->end())
        << "OBS's own window stays out of sight";

    ui.frame(*rig.app, {"🖥 Show OBS"});
    auto calls = calls_of(rig);
    // Guards the look at the last two calls: with fewer than two, size() - 2 would wrap round to a
    // huge index.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "show_obs_window");
    EXPECT_EQ(calls.back(), "open_obs_app");
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().show_obs_presses, 1u);

    // Lost after the first connection: the main window stays, with the connection row.
    // A TAKE that was on its way to the OBS that went is no longer waited for.
    rig.app->staging().take_now();
    // Makes sure a TAKE really is waiting; otherwise the check after the loss would pass without
    // having shown anything.
    ASSERT_TRUE(rig.app->staging().take_on_its_way());
    rig.obs->connected = false;
    rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->staging().take_on_its_way()) << "the next OBS would never answer it";
    EXPECT_FALSE(ui.drawn.has("setup_card"));
    EXPECT_EQ(rig.app->status().history.back().text, "OBS connection lost.");
    EXPECT_TRUE(rig.app->status().history.back().is_error);
    // The button is drawn but greyed, unlike after a failed first attempt, where the operator has
    // to press it again.
    EXPECT_FALSE(ui.drawn.find("Connect to OBS", "button")->enabled) << "a reconnect is under way";
}

TEST(Frame, TheMonitorsStayLeftOfTheSidePanel) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    rig.app->picture_desk().show_side_tab(app::SideTab::Library);
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    const auto* program = ui.drawn.find("PROGRAM", "monitor");
    ASSERT_NE(program, nullptr);
    float x = 0, y = 0, w = 0, h = 0;
    // A monitor is recorded with its left, top, width and height as four numbers in one text; all
    // four must be read before they are used.
    ASSERT_EQ(std::sscanf(program->value.c_str(), "%f %f %f %f", &x, &y, &w, &h), 4) << program->value;
    // In Show the side panel is the strip column of the window's column layout: 520 at least.
    const float side_panel_left = ImGui::GetIO().DisplaySize.x - 520;
    EXPECT_LE(x + w, side_panel_left) << "Program runs under the side panel: " << program->value;
    // A monitor squeezed to nothing would also stay left of the panel, so a real width is asked
    // for too.
    EXPECT_GT(w, 100) << program->value;
    // Show's control bar keeps the left edge: the monitors start beside it.
    const auto* preview = ui.drawn.find("PREVIEW", "monitor");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(std::sscanf(preview->value.c_str(), "%f %f %f %f", &x, &y, &w, &h), 4) << preview->value;
    // The control bar's width and a gap of 8 have to fit to the left of Preview.
    EXPECT_GE(x, app::show_control_width + 8) << preview->value;
}

namespace {

// Connected, then the connection lost: the reconnect under way.
void connect_then_lose(Headless& ui, Rig& rig) {
    // The clock isn't moved in here, so the pauses in the tests that use this are counted from the
    // moment of the loss. It also adds nothing to the attempts recorded by the fake.
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    rig.obs->connected = false;
    rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    ui.frame(*rig.app);
}

}  // namespace

TEST(Frame, ALostConnectionIsRetriedWithGrowingPauses) {
    Headless ui;
    Rig rig;
    connect_then_lose(ui, rig);
    // The number so far, raised by one at each expected attempt, so the loop checks both that an
    // attempt came and that just one did.
    std::size_t connects = rig.obs->connects.size();

    // The first attempt 3 s after the loss; after each failure 5, 8, then 15 s.
    struct Step { std::chrono::seconds wait; unsigned attempt; } steps[] = {{3s, 1}, {5s, 2}, {8s, 3}, {15s, 4}, {15s, 5}};
    // Each pause is tried from both sides: 100 ms before its end nothing may happen, and at its
    // end the attempt must start. For the second step that is 4.9 s and then 5 s after the first
    // failure.
    for (auto& step : steps) {
        rig.clock += step.wait - 100ms;
        ui.frame(*rig.app);
        EXPECT_EQ(rig.obs->connects.size(), connects) << "not before its time: attempt " << step.attempt;
        rig.clock += 100ms;
        ui.frame(*rig.app);
        ASSERT_EQ(rig.obs->connects.size(), ++connects) << "attempt " << step.attempt;
        EXPECT_TRUE(ui.drawn.has(fmt::format("Reconnecting… (attempt {})", step.attempt)));
        EXPECT_EQ(rig.app->status().history.back().text, fmt::format("Reconnecting to OBS… (attempt {})", step.attempt));
        // The attempt is left unanswered for 30 seconds, longer than any pause. No new one may
        // start, because the next pause begins with the failure and not with the attempt.
        rig.clock += 30s;
        ui.frame(*rig.app);
        EXPECT_EQ(rig.obs->connects.size(), connects) << "one attempt at a time";
        // Ends the attempt; the frame that follows takes it in, and the next step's pause runs
        // from there.
        rig.obs->news.push_back(app::obs_news::ConnectFailed{"OBS didn't answer."});
        ui.frame(*rig.app);
    }

    // The pause stays at 15 s after the fifth attempt, so this starts a sixth. It is the one more
    // that the last line of the test counts.
    rig.clock += 15s;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->obs_connection_desk().obs_view().reconnecting());
    // Connecting sets the count back, so the next loss starts again at attempt 1.
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().reconnect_attempt, 0u);
    rig.clock += 60s;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.obs->connects.size(), connects + 1) << "connected: no more attempts";
}

// OBS held back from starting by itself (it keeps crashing at its start): no attempt follows,
// and Connect to OBS is the way back, starting OBS as the operator's own.
TEST(Frame, AfterOBSIsHeldBackConnectStartsItAgain) {
    Headless ui;
    Rig rig;
    connect_then_lose(ui, rig);
    // Lets the first automatic attempt start, since it is that attempt which is answered with the
    // hold below.
    rig.clock += 3s;
    ui.frame(*rig.app);
    const std::size_t connects = rig.obs->connects.size();
    // The second value marks the failure as a hold. With the message alone the App would go on
    // trying, as in the test above.
    rig.obs->news.push_back(app::obs_news::ConnectFailed{"OBS keeps crashing on startup.", true});
    ui.frame(*rig.app);
    // Four times the longest pause, so an attempt still planned would show itself.
    rig.clock += 60s;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.obs->connects.size(), connects) << "no automatic attempt after the hold";
    EXPECT_FALSE(rig.app->obs_connection_desk().obs_view().reconnecting());
    auto labels = ui.drawn.labels();
    EXPECT_FALSE(std::any_of(labels.begin(), labels.end(), [](auto& l) { return l.starts_with("Reconnecting… (attempt "); }));
    ASSERT_NE(ui.drawn.find("Connect to OBS", "button"), nullptr);
    EXPECT_TRUE(ui.drawn.find("Connect to OBS", "button")->enabled);
    ui.frame(*rig.app, {"Connect to OBS"});
    ASSERT_EQ(rig.obs->connects.size(), connects + 1);
    // The attempt carries a mark that the operator asked for it, which tells it apart from the
    // App's own.
    EXPECT_TRUE(rig.obs->connects.back().operator_asked);
}

TEST(Frame, TheCardFollowsAReconnectWhileThePluginStepIsPending) {
    Headless ui;
    Rig rig;
    // OBS runs with an older plugin: the set-up card stays while the plugin step is pending.
    rig.readiness->installed = "0.9";
    // With OBS running the plugin can't be put in, so that step stays pending and the set-up
    // screen stays up even though the connection is made.
    rig.readiness->running = true;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Connected — finishing setup…"));
    rig.obs->connected = false;
    // Both pieces of news are taken in by the same frame: the loss begins the reconnect, and the
    // stage after it sets the phase to 3, which is what brings up Show OBS.
    rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    rig.obs->news.push_back(app::obs_news::Stage{3});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("setup_card"));
    auto labels = ui.drawn.labels();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](auto& l) { return l.starts_with("Reconnecting… (attempt "); }))
        << "whatever the phase";
    EXPECT_TRUE(ui.drawn.has("🖥 Show OBS")) << "the button still follows the phase";
    // Well past the 3 seconds after which a reconnect would otherwise start.
    rig.clock += 10s;
    ui.frame(*rig.app);
    // The list is empty altogether because connect_now connects the fake without recording an
    // attempt.
    EXPECT_TRUE(rig.obs->connects.empty()) << "no attempt while the set-up screen stands: the plugin goes in first";
}

TEST(Frame, VersionNoticeShowsWhileDisconnected) {
    Headless ui;
    Rig rig;
    rig.readiness->app = "/opt/obs";  // found by the first probe
    rig.readiness->version = "28.1.0";
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    // Only the flag is changed here and no ConnectionLost is sent; the notice and the connection
    // row are expected all the same.
    rig.obs->connected = false;
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("⚠ OBS 28.1.0 is too old for Korvane — 29.0 or newer is required."));
    EXPECT_TRUE(ui.drawn.find("Connect to OBS", "button"));
    // One more than in the connected top panel, which has a single separator.
    EXPECT_EQ(top_panel_separators(ui.drawn), 2u);
}

TEST(AutoConnect, ProbesAtMostEvery750msAndNeverReadsARemoteObs) {
    Headless ui;
    Rig rig;
    // Two frames at the same clock time share one probe; the next is due when the clock has moved
    // on by 750 ms.
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->reads, 1);
    rig.clock += 750ms;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->reads, 2);
    EXPECT_EQ(rig.readiness->version_reads, 1) << "the version is read again only for another OBS";

    auto remote = settings::AppSettings::record_default();
    remote.obs_host = "192.168.1.20";
    Rig far(remote);
    // Korvane always runs its own OBS, so the host alone never makes it remote.
    ui.frame(*far.app);
    EXPECT_EQ(far.readiness->reads, 1);
}

// The set-up moves one step with each probe: OBS is seen to be closed and the plugin goes in, the
// next probe finds it in place and connects, and the one after that leaves the running attempt
// alone. The clock has to move 750 ms before each step.
TEST(AutoConnect, PluginGoesInOnceObsHasQuitThenConnectsByItself) {
    Headless ui;
    Rig rig;
    rig.readiness->installed = "0.9";  // outdated
    rig.readiness->running = true;
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("⚠ Quit OBS Studio to finish setup"));
    EXPECT_FALSE(ui.drawn.find("Connect to OBS", "button")->enabled) << "held while the plugin step is pending";
    // The plugin is already known to be outdated here, so it is the running OBS that holds the
    // install back.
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
    // 800 ms is longer than the 750 ms between probes, so each of the four frames probes again and
    // would be a chance to install again. Just the first is used, and the reason it failed stays
    // on the screen.
    for (int i = 0; i < 4; ++i) {
        ui.frame(*rig.app);
        rig.clock += 800ms;
    }
    EXPECT_EQ(rig.readiness->installs, 1);
    EXPECT_TRUE(ui.drawn.has("Couldn't install it: disk full"));
}

TEST(AutoConnect, ProfileIsPreparedWhenTheServerIsOff) {
    Headless ui;
    Rig rig;
    // The server is reported as off and without a port. That makes the App prepare the OBS profile
    // itself, where a usable reading would have been taken as it is.
    rig.readiness->websocket = {app::WebsocketReading::NotUsable, 0, "", "OBS's WebSocket server is off"};
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->prepares, 1);
    EXPECT_EQ(rig.app->obs_connection_desk().readiness().websocket, app::WebsocketState::Ready);
    // The form follows the port the prepared profile came back with, in place of the one it held
    // at the start.
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_port_text, "4476");
    EXPECT_EQ(rig.app->status().history.back().text, "Turned on OBS's WebSocket server so Korvane can connect.");
}

TEST(AutoConnect, RegainingTheFocusHidesObsOnce) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    // The focus has to be seen lost in one frame and back in a later one, since it is the change
    // that hides OBS. The second focused frame shows that staying in focus doesn't hide it again.
    rig.host.is_focused = false;
    ui.frame(*rig.app);
    rig.host.is_focused = true;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    // The App is not connected in this test, so the hiding that comes with a connection isn't part
    // of the count.
    EXPECT_EQ(std::count(rig.calls->begin(), rig.calls->end(), "hide_obs_window"), 1);
}

// A page's browser window came up in front: a press on Korvane's window takes the focus back, so
// the menu it opens stays open. Without a press the focus is left where the desktop put it.
TEST(AutoConnect, APressOnTheWindowTakesTheFocusBack) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.host.is_focused = false;
    ui.frame(*rig.app);
    // A second frame without the focus, to show that its absence alone asks for nothing, however
    // long it lasts.
    ui.frame(*rig.app);
    EXPECT_EQ(rig.host.focus_requests, 0);
    auto& io = ImGui::GetIO();
    // The press is put straight into ImGui's input, at a place inside the window, because no
    // control is meant to be pressed by its label here.
    io.MousePos = ImVec2(20, 10);
    io.MouseDown[ImGuiMouseButton_Left] = true;
    ui.frame(*rig.app);
    // The button is let go for the next frame. The request was made for the press, so the frame
    // with the release must not add another.
    io.MouseDown[ImGuiMouseButton_Left] = false;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.host.focus_requests, 1);
}

TEST(Construction, FillsTheConnectionFormAndNotesACrashStart) {
    // No frame is drawn in this test, so what it checks is the work of the constructor and its
    // arguments alone.
    Rig rig({}, {"--recovered-from-crash"});
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_host_text, "localhost");
    // The form's starting port. OBS's own settings haven't been read yet; the first probe would
    // replace it with theirs.
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_port_text, "4455");
    EXPECT_TRUE(rig.app->diagnostics_desk().recovered_from_crash());
    EXPECT_TRUE(rig.app->settings().private_obs);
    EXPECT_TRUE(std::holds_alternative<private_obs::verdict::Fine>(rig.app->obs_connection_desk().obs_view().obs_compat));
    EXPECT_EQ(rig.app->mode(), app::AppMode::Show);
    EXPECT_FALSE(rig.app->show_file_desk().show_name());
}

namespace {

// The frame's window (or child: "parent/name_id") whose name holds `name`, as last drawn.
ImGuiWindow* drawn_window(std::string_view name) {
    // WasActive tells whether a window was drawn in the last finished frame, so one that has since
    // disappeared but is still kept by ImGui is passed over. Part of a name is enough, because a
    // child's full name also holds its parent's; the first match is returned.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->WasActive && std::string_view(window->Name).find(name) != std::string_view::npos) return window;
    return nullptr;
}

}  // namespace

TEST(Frame, AudioOutsBusCardsAreInSightOrScrolledToInBothModes) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app, {"🔊 Audio"});
    const float screen_bottom = ImGui::GetIO().DisplaySize.y;
    for (const bool build : {true, false}) {
        rig.app->build().set_build_mode(build);
        // Several frames after the change of mode, because ImGui takes a window's content size and
        // scroll range from the frames before.
        for (int i = 0; i < 4; ++i) ui.frame(*rig.app);
        const char* mode = build ? "Build" : "Show";
        ASSERT_TRUE(ui.drawn.find("bus_program", "card")) << mode;
        // The cards stand at the top of the panel's body: where its content ends, they end at
        // the latest.
        ImGuiWindow* body = drawn_window("##audio_out_body");
        // The measurements below read this window, so a body that wasn't drawn has to stop the
        // test here.
        ASSERT_NE(body, nullptr) << mode;
        // Where the content would end on the screen if nothing cut it off. With a top at 600, a
        // padding of 8, content 300 high and no scroll, that is 908.
        const float content_bottom = body->Pos.y + body->WindowPadding.y + body->ContentSize.y - body->Scroll.y;
        // The content fits in the window, so the cards are in sight and there is nothing to
        // scroll. Otherwise, as with 908 in a window 800 high, the body must end inside the window
        // and be able to scroll.
        if (content_bottom <= screen_bottom) continue;
        // Cut at the window's edge unless the panel scrolls to it.
        EXPECT_LE(body->Rect().Max.y, screen_bottom) << mode << ": the scrolled body ends inside the window";
        EXPECT_GT(body->ScrollMax.y, 0) << mode << ": the card runs off the window and nothing scrolls to it";
        EXPECT_TRUE(ui.drawn.has("🔊 Audio…")) << mode;
    }
}

TEST(Frame, ShowsSidePanelHoldsTheRowsAndTheGuestsAndNothingFloatsOverTheMonitors) {
    Headless ui;
    Rig rig;
    // A row card's "🗑" (its layer keeps the automatic name, which the card leaves to the chip).
    auto rows_drawn = [&] {
        // Looks at the latest frame each time it is called, and knows a row by the hover text of
        // its wipe button.
        return std::any_of(ui.drawn.items.begin(), ui.drawn.items.end(),
                           [](const auto& item) { return item.hover == "Wipe Row"; });
    };
    ui.frame(*rig.app);
    rig.connect_now();
    rig.app->build().set_build_mode(false);
    // Show's Build tab is offered on a tour's own screens (the compact strip has none).
    rig.app->onboarding_desk().start_tour({show::Step{.id = "library", .area = "library"}});
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"🔨 Build"});
    ui.frame(*rig.app);
    // The square brackets mark the chosen tab in what the frame records; the other tabs have their
    // plain label.
    EXPECT_TRUE(ui.drawn.has("[🔨 Build]"));
    EXPECT_TRUE(rows_drawn()) << "the rows are drawn in the side panel";
    EXPECT_EQ(drawn_window("###rows_panel"), nullptr) << "no floating rows window";
    // This search by full name also finds a window that ImGui knows but didn't draw, so it asks
    // for more than the check above: no window of that name may have been made at all.
    EXPECT_EQ(ImGui::FindWindowByName("Guests"), nullptr) << "no floating Guests window";

    ui.frame(*rig.app, {"📹 Guests"});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("[📹 Guests]"));
    EXPECT_TRUE(ui.drawn.has("Guest setup")) << "the Guests tab's sections";
    EXPECT_FALSE(ui.drawn.has("Guest PiP")) << "the host layout lives in the Live guests row";
    // Changing to Guests takes the rows out of the panel, so the two share one place and don't
    // stand side by side.
    EXPECT_FALSE(rows_drawn());

    // Build has neither tab: the Library stands in their place, and the rows panel docks under the monitors.
    rig.app->onboarding_desk().leave_tour();
    // The tour was left first, since its screens are what brought the Build tab into Show.
    rig.app->build().set_build_mode(true);
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.has("📹 Guests"));
    EXPECT_FALSE(ui.drawn.has("Guest PiP"));
    EXPECT_TRUE(ui.drawn.has("Show all layers")) << "the rows panel is docked";
    // Build works on a cue: its picture rows are made in the cue's own card, and only sound and
    // badge rows keep a card in the list.
    const auto wiped_rows = std::count_if(ui.drawn.items.begin(), ui.drawn.items.end(),
                                          [](const auto& item) { return item.hover == "Wipe Row"; });
    // Counted from the show's own layers and not written as a fixed number, so the comparison
    // holds whatever rows the App starts with.
    const auto sound_and_badge_rows = std::count_if(rig.app->show().layers.begin(), rig.app->show().layers.end(),
                                          [](const auto& layer) { return layer.audio || layer.badge; });
    EXPECT_EQ(wiped_rows, sound_and_badge_rows);
}
