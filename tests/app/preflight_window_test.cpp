// The Preflight Checklist window on frames of the real App: it opens by itself to ask for the
// local network, its Quick Status tab holds the verdict, the permissions card with its buttons
// and the machine card, and the rows read what OBS last reported (its statistics among them).
#include "app/onboarding/onboarding_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "app/desk_hooks/stream_health_state.h"
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "support/eventually.h"
#include "support/temp_dir.h"
#include "status_history.h"

#include "app/onboarding/machine_menu.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/permissions.h"
#include "app/onboarding/preflight_rules.h"
#include "app/ui/menu_bar_rules.h"
#include "obs/render_probe.h"
#include "platform/disk_space.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace {

using namespace app_test;
namespace ui_event = obs::ui_event;

struct Preflight {
    Headless ui;
    Rig rig;
    explicit Preflight(settings::AppSettings settings) : rig(std::move(settings)) {
        ui.frame(*rig.app);
        rig.connect_now();
        ui.frame(*rig.app);
        // The Start card the first connection opens, closed: the Preflight window waits for it.
        rig.app->main_windows_desk().close_start_screen();
        ui.frame(*rig.app);
    }
    void frame(std::set<std::string> press = {}) { ui.frame(*rig.app, std::move(press)); }
    void event(obs::UiEvent e) { rig.obs->news.push_back(app::obs_news::Event{std::move(e)}); }
    // The Quick Status row of this title as "ICON DETAIL", or "absent".
    std::string row(const std::string& title) {
        for (const auto& r : rig.app->onboarding_desk().quick_status_checks())
            if (r.title == title) return std::string(app::check_icon(r.state)) + " " + app::check_detail(r.state);
        return "absent";
    }
};

// Draws `draw` alone in a window of its own, pressing the buttons of `press`; what `draw` returns.
template <class Draw>
auto draw_alone(Headless& ui, std::set<std::string> press, Draw draw) {
    ui.drawn = {};
    ui.drawn.press = std::move(press);
    app::ui::set_recorder(&ui.drawn);
    ImGui::NewFrame();
    ImGui::Begin("alone");
    auto result = draw();
    ImGui::End();
    ImGui::Render();
    app::ui::set_recorder(nullptr);
    return result;
}

settings::AppSettings network_not_asked() {
    auto s = settings::AppSettings::record_default();
    s.private_obs = false;
    return s;
}

settings::AppSettings own_obs_network_asked() {
    auto s = settings::AppSettings::record_default();
    s.local_network_asked = true;
    s.private_obs = true;
    return s;
}

}  // namespace

// Linux has no permission for the local network: nothing asks for it, so the Preflight window
// doesn't open by itself for it (over the Start card, the Pre-show window or after them), and the
// row is checked straight away, without an "Allow…".
TEST(PreflightWindow, TheLocalNetworkIsCheckedWithoutAskingAndOpensNoWindow) {
    Preflight p(network_not_asked());
    ASSERT_FALSE(p.rig.app->main_windows_desk().windows().start_answered);
    p.frame();
    EXPECT_FALSE(p.rig.app->main_windows_desk().windows().preflight_open) << "opened over the Start card";
    p.rig.app->main_windows_desk().answer_start_screen();
    for (int i = 0; i < 3; ++i) p.frame();
    EXPECT_FALSE(p.rig.app->main_windows_desk().windows().preflight_open) << "nothing is to be asked";
    p.rig.app->main_windows_desk().open_preflight();
    p.frame();
    ASSERT_TRUE(p.ui.drawn.find("🩺 Preflight Checklist", "window"));
    for (const auto* label : {"Quick Status", "🎞 Video", "🔊 Audio", "📡 Streaming", "⏺ Recording", "🔍 Preview Audio"})
        EXPECT_TRUE(p.ui.drawn.find(label, "selectable")) << label;
    EXPECT_TRUE(p.ui.drawn.find("Quick Status", "selectable")->selected);
    EXPECT_TRUE(p.ui.drawn.has("WHAT THIS COMPUTER LETS KORVANE USE"));
    EXPECT_FALSE(p.ui.drawn.find("Allow…", "button")) << "nothing to allow";
    EXPECT_FALSE(p.row("Local network").starts_with("⚠ Not allowed yet")) << p.row("Local network");
    // Without an NDI runtime here the check answers at once that the feed wasn't seen: the row
    // says there is no runtime, not that the network isn't working.
    for (int i = 0; i < 400 && !p.ui.drawn.has("Check again"); ++i) p.frame();
    EXPECT_TRUE(p.ui.drawn.find("Check again", "button"));
    // The row's purpose stands beside its button, once the check has answered.
    EXPECT_TRUE(p.ui.drawn.has("Carries the teleprompter and Preview's sound, as NDI."));
    EXPECT_NE(p.row("Local network").find("Not checked — this computer has no NDI runtime"), std::string::npos)
        << p.row("Local network");
    EXPECT_EQ(p.row("Local network").find("Not working"), std::string::npos) << p.row("Local network");

    // Closing keeps the tab. The side dock's "🔊 Audio" tab is drawn first under the same label
    // until it is the chosen one ("[🔊 Audio]"): the second press reaches the Preflight tab.
    p.frame({"🔊 Audio"});
    p.frame({"🔊 Audio"});
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("Read-only here — use the main Layer Audio Out strip to mute/solo or adjust volume."));
    p.rig.app->main_windows_desk().close_preflight();
    p.frame();
    EXPECT_FALSE(p.ui.drawn.find("🩺 Preflight Checklist", "window"));
    EXPECT_EQ(p.rig.app->onboarding_desk().onboarding().preflight_tab, app::PreflightTab::Audio);
}

// The operator choosing a show at the first connection is not covered by the Preflight window:
// not over the Start card, the Pre-show window opened from it, nor once they are answered, as
// nothing is to be asked here.
TEST(PreflightWindow, NeverOpensByItselfOverTheStartCardOrThePreShowWindow) {
    Headless ui;
    test_support::TempDir root;
    auto settings = network_not_asked();
    settings.bulk_media_folder = (root.path() / "bulk").string();
    settings.media_folder = (root.path() / "media").string();
    Rig rig(settings);
    ui.frame(*rig.app);
    rig.connect_now();
    for (int i = 0; i < 3; ++i) ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Start", "window"));
    EXPECT_FALSE(rig.app->main_windows_desk().windows().preflight_open);
    EXPECT_FALSE(ui.drawn.find("🩺 Preflight Checklist", "window")) << "not over the Start card";
    ui.frame(*rig.app, {"Create a show"});
    for (int i = 0; i < 3; ++i) ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Pre-show", "window"));
    EXPECT_FALSE(rig.app->main_windows_desk().windows().preflight_open) << "nor over the Pre-show window";
    rig.app->main_windows_desk().close_show_form();
    ui.frame(*rig.app, {"Carry on without a show"});
    for (int i = 0; i < 3; ++i) ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->main_windows_desk().windows().preflight_open) << "nor after them";
    EXPECT_FALSE(ui.drawn.find("🩺 Preflight Checklist", "window"));
}

// The header's "Allow all…" shows for two or more asking rows and waits while asks are queued.
TEST(PreflightWindow, ThePermissionsHeaderOffersAllowAllForTwoAskingRows) {
    Headless ui;
    struct Case {
        int asking;
        bool busy;
        bool shown;
        bool enabled;
    } cases[] = {{0, false, false, false}, {1, false, false, false}, {2, false, true, true}, {3, true, true, false}};
    for (const auto& c : cases) {
        for (bool press : {false, true}) {
            const bool clicked = draw_alone(ui, press ? std::set<std::string>{"Allow all…"} : std::set<std::string>{},
                                            [&] { return app::permissions_header(c.asking, c.busy); });
            EXPECT_TRUE(ui.drawn.has("WHAT THIS COMPUTER LETS KORVANE USE"));
            const auto* button = ui.drawn.find("Allow all…", "button");
            ASSERT_EQ(button != nullptr, c.shown) << c.asking;
            if (button) {
                EXPECT_EQ(button->enabled, c.enabled) << c.asking;
                EXPECT_EQ(button->hover, c.enabled ? "Korvane asks for each in turn: the camera, the microphone, then the local network." : "");
            }
            EXPECT_EQ(clicked, press && c.enabled) << c.asking;
        }
    }
}

// The rows read what OBS reported last: its statistics, Program and Preview, its recording
// output and its scene collection; a new connection starts them afresh.
TEST(PreflightWindow, RowsReadWhatObsReportedLast) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    settings.separate_files = true;
    Preflight p(settings);
    EXPECT_EQ(p.row("OBS render performance"), "✓ 0% CPU · 0 FPS · 0 dropped") << "before the first report";
    p.event(ui_event::ObsStatsSample{nlohmann::json{{"cpuUsage", 23.4}, {"activeFps", 29.97}, {"renderSkippedFrames", 3},
                                                    {"renderTotalFrames", 1200}, {"outputSkippedFrames", 0},
                                                    {"outputTotalFrames", 1200}}});
    p.event(ui_event::SceneAssignment{"Korvane A", "Korvane B", true});
    p.event(ui_event::RecordingSetup{{}, "Simple", "obs_x264", "Stream", false});
    p.frame();
    EXPECT_EQ(p.row("OBS render performance"), "✓ 23% CPU · 30 FPS · 3 dropped — within normal range");
    EXPECT_EQ(p.row("Program/Preview sync"), "✓ Program: Korvane A · Preview: Korvane B");
    EXPECT_TRUE(p.row("Separate files").starts_with("⚠ On the processor · 1 to 3 cores")) << p.row("Separate files");
    EXPECT_EQ(p.row("Browser sources render").substr(0, 19), "– Runs on connect");

    p.event(ui_event::SceneCollectionChanged{"Untitled"});
    p.frame();
    EXPECT_TRUE(p.row("Program/Preview sync").starts_with("✗ Scene collection changed · reconnect")) << p.row("Program/Preview sync");

    p.rig.obs->connected = false;
    p.rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    p.frame();
    EXPECT_EQ(p.row("Connected to OBS"), "✗ Not connected — connect before reviewing.");
    p.rig.connect_now();
    p.frame();
    EXPECT_EQ(p.row("OBS render performance"), "✓ 0% CPU · 0 FPS · 0 dropped") << "the last OBS's figures are gone";
    EXPECT_EQ(p.row("Program/Preview sync"), "… ");
    EXPECT_EQ(p.row("Separate files"), "absent");
}

// OBS rendering far fewer frames than its video settings ask for is no green tick, however
// little processor it uses.
TEST(PreflightWindow, RenderPerformanceReadsTheFrameRateOBSIsSetTo) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.event(ui_event::VideoSettings{30, 1, 1920, 1080, 1920, 1080});
    p.event(ui_event::ObsStatsSample{nlohmann::json{{"cpuUsage", 10.2}, {"activeFps", 12.0}, {"renderSkippedFrames", 371},
                                                    {"renderTotalFrames", 900}, {"outputSkippedFrames", 0},
                                                    {"outputTotalFrames", 0}}});
    p.frame();
    EXPECT_TRUE(p.row("OBS render performance").starts_with("✗ 12 of 30 FPS — 10% CPU · 371 dropped."))
        << p.row("OBS render performance");
}

// The rows whose facts come from OBS's settings and this computer: what OBS records with, the
// stream's settings, the disk OBS records to, and an OBS without any browser source.
TEST(PreflightWindow, RowsReadObsSettingsAndTheDisks) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    EXPECT_EQ(p.row("Recording"), "absent") << "OBS's recording settings not read yet";
    EXPECT_EQ(p.row("Stream settings vs. this machine"), "✓ ") << "no output size yet";
    p.event(ui_event::RecordingSetup{{}, "Simple", "x264", "HQ", false});
    p.event(ui_event::VideoSettings{30, 1, 1920, 1080, 1280, 720});
    p.event(ui_event::BrowserProbeResult{1, obs::no_browser_source_verdict, obs::PagesShownBy::Nobody});
    // /dev/shm is a volume of its own here, as a disk for recordings would be.
    p.event(ui_event::RecordDirectory{"/dev/shm"});
    p.frame();
    EXPECT_EQ(p.row("Recording"), "⚠ 1280×720, below the 1920×1080 canvas — OBS scales the picture down before it records "
                                  "and streams. Preflight › Video sets what OBS sends out.");
    EXPECT_EQ(p.row("Stream settings vs. this machine"), "✓ 1280x720 at 30 fps — no earlier stream at these settings yet");
    EXPECT_EQ(p.row("Browser sources render"), std::string("⚠ Not installed — ") + obs::no_browser_source_verdict);
    // The lowest disk under the room kept for recordings is the one named: on a machine short of
    // room itself, that is the startup disk, with its own reason.
    const auto disk = p.row("Disk space");
    const auto startup_free = disk_space::free_bytes("/"), records_free = disk_space::free_bytes("/dev/shm");
    ASSERT_TRUE(startup_free && records_free);
    if (*startup_free < disk_space::recording_room && *startup_free <= *records_free)
        EXPECT_TRUE(disk.starts_with("⚠ ") && disk.find(" GB free on the startup disk — screen capture can stall") !=
                                                  std::string::npos)
            << disk;
    else
        EXPECT_NE(disk.find(" on the disk OBS records to"), std::string::npos) << disk;
    EXPECT_NE(p.row("ffmpeg / ffprobe available"), "absent");
}

// The "Machine ▾" menu in the verdict card measures while the window is open, and without a
// stream history it offers nothing to forget.
TEST(PreflightWindow, TheMachineMenuMeasuresAndHasNoHistoryToForget) {
    // A stream history of its own, empty: the program's earlier tests record streams in theirs.
    test_support::TempDir history;
    test_support::ScopedEnv history_dir("KORVANE_STREAM_HEALTH_DIR", history.path().string());
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.app->main_windows_desk().open_preflight();
    p.frame();
    ASSERT_TRUE(p.ui.drawn.find("Machine ▾", "button"));
    EXPECT_TRUE(p.ui.drawn.find("Machine ▾", "button")->enabled);
    p.frame({"Machine ▾"});
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("Busy background apps"));
    EXPECT_TRUE(p.ui.drawn.has("Measuring…")) << "fewer than 5 samples";
    EXPECT_TRUE(p.ui.drawn.has("No stream history yet."));
    // Samples every 2 seconds, started afresh at each opening.
    EXPECT_TRUE(test_support::eventually(
        [&] {
            p.frame();
            return !p.rig.app->onboarding_desk().onboarding().busy_app_samples.empty();
        },
        std::chrono::seconds(20)));
    p.rig.app->main_windows_desk().close_preflight();
    p.frame();
    EXPECT_TRUE(p.rig.app->onboarding_desk().onboarding().busy_app_samples.empty());
}

// The menu's body by its inputs: measuring, the busiest applications, count again and the
// two-step forget.
TEST(PreflightWindow, TheMachineMenuBody) {
    Headless ui;
    auto draw = [&](app::MachineMenuModel& model, std::set<std::string> press = {}) {
        return draw_alone(ui, std::move(press), [&] { return app::machine_menu(model); });
    };
    app::MachineMenuModel model;
    draw(model);
    EXPECT_TRUE(ui.drawn.has("Measuring…"));
    EXPECT_FALSE(ui.drawn.find("Count 0 left-out streams again"));
    model.busy = platform::BusyApps{{{"make", 41.6f}, {"gcc", 12.2f}}, true};
    model.left_out = 1;
    model.history = 1;
    draw(model);
    EXPECT_TRUE(ui.drawn.has("make  42%"));
    EXPECT_TRUE(ui.drawn.has("gcc  12%"));
    EXPECT_TRUE(ui.drawn.has("Browsers aren't listed — the guest director page runs in one."));
    EXPECT_EQ(ui.drawn.find("Count 1 left-out stream again", "button")->hover,
              "Streams left out with \"Don't count this stream\" under a warning.");
    EXPECT_TRUE(draw(model, {"Count 1 left-out stream again"}));
    EXPECT_TRUE(model.count_again);
    EXPECT_FALSE(draw(model, {"Forget stream history (1 stream)…"})) << "arming leaves the menu open";
    EXPECT_TRUE(model.armed);
    EXPECT_TRUE(draw(model, {"Confirm — can't be undone"}));
    EXPECT_TRUE(model.forget);
    EXPECT_FALSE(model.armed);
    model.busy = platform::BusyApps{};
    model.history = 3;
    draw(model);
    EXPECT_TRUE(ui.drawn.has("Nothing else is using much CPU."));
    EXPECT_TRUE(ui.drawn.find("Forget stream history (3 streams)…", "button"));
}

// OBS reports its recording settings while the connection is being set up, before it is handed
// over: they are kept.
TEST(PreflightWindow, WhatObsReportsBeforeTheHandOverIsKept) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.obs->connected = false;
    p.rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    p.frame();
    p.event(ui_event::RecordingSetup{{}, "Simple", "x264", "HQ", false});
    p.rig.connect_now();
    p.frame();
    EXPECT_EQ(p.row("Recording"), "✓ x264 (CPU), Indistinguishable — what OBS records with, from its profile.");
}

// The menu bar's light counts the Quick Status rows.
TEST(PreflightWindow, TheMenuBarLightCountsTheRows) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.app->main_windows_desk().close_start_screen();
    p.frame();
    const auto light = app::preflight_light(app::bar_counts(p.rig.app->onboarding_desk().quick_status_checks()));
    // The plugin not detected yet and the canvas not confirmed warn, whatever this disk holds.
    EXPECT_TRUE(light.text.starts_with("● Preflight: ")) << light.text;
    EXPECT_GE(app::bar_counts(p.rig.app->onboarding_desk().quick_status_checks()).warnings, 2u);
    EXPECT_TRUE(p.ui.drawn.has(light.text)) << light.text;
    EXPECT_NE(p.row("Disk space"), "absent") << "the startup disk is read while connected";
}

// The Streaming tab opens with "Test upload" and the two bitrate fields; the Recording tab with
// "Restart OBS now" once the profile's recording values differ from what OBS started with, which
// waits while OBS records.
TEST(PreflightWindow, TheStreamingAndRecordingTabsOpenWithTheirButtons) {
    Preflight p(own_obs_network_asked());
    p.rig.app->main_windows_desk().open_preflight();
    p.rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Streaming);
    p.frame();
    const auto* test = p.ui.drawn.find("Test upload", "button");
    ASSERT_TRUE(test);
    EXPECT_TRUE(test->enabled);
    EXPECT_TRUE(test->hover.starts_with("Uploads to Cloudflare's speed test for 8 seconds, as speed.cloudflare.com does"));
    ASSERT_TRUE(p.ui.drawn.find("wide_kbps"));
    EXPECT_EQ(p.ui.drawn.find("tall_kbps")->value, "6000 kbps");
    EXPECT_EQ(p.ui.drawn.find("wide_kbps")->value, "not read yet");
    p.event(ui_event::StreamStatus{.active = true});
    p.frame();
    p.frame();
    EXPECT_FALSE(p.ui.drawn.find("Test upload", "button")->enabled);
    EXPECT_EQ(p.ui.drawn.find("Test upload", "button")->hover, "Not while streaming: the test would take the stream's upload.");
    p.event(ui_event::StreamStatus{.active = false});

    p.rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Recording);
    p.rig.private_obs->pid = 4100;
    p.event(ui_event::RecordingSetup{{"x264"}, "Simple", "x264", "Stream"});
    p.frame();
    p.frame();
    EXPECT_FALSE(p.ui.drawn.find("Restart OBS now", "button")) << "OBS records with what its profile says";
    p.event(ui_event::RecordingSetup{{"x264"}, "Simple", "x264", "Small"});
    p.frame();
    p.frame();
    const auto* restart = p.ui.drawn.find("Restart OBS now", "button");
    ASSERT_TRUE(restart);
    EXPECT_TRUE(restart->enabled) << restart->hover;
    p.event(ui_event::RecordStatus{.active = true});
    p.frame();
    p.frame();
    restart = p.ui.drawn.find("Restart OBS now", "button");
    ASSERT_TRUE(restart);
    EXPECT_FALSE(restart->enabled);
    EXPECT_EQ(restart->hover, "Not while streaming or recording: OBS would stop them.");
}

// What the running OBS started with is kept per process: a later report of the same process
// doesn't replace it, a new process (or one that can't be told apart) does; the button goes once
// OBS has started again with the profile's values.
TEST(PreflightWindow, RestartOBSNowShowsOnlyWhileNewRecordingSettingsWait) {
    struct Case {
        std::optional<app::ObsStartedWith> kept;
        std::optional<pid_t> pid_now;
        std::string encoder_after;
    };
    const Case cases[] = {
        {std::nullopt, 7, "new"},
        {app::ObsStartedWith{"old", "Stream", 7}, 7, "old"},
        {app::ObsStartedWith{"old", "Stream", 7}, 8, "new"},
        {app::ObsStartedWith{"old", "Stream", 7}, std::nullopt, "new"},
        {app::ObsStartedWith{"old", "Stream", std::nullopt}, 7, "new"},
    };
    for (const auto& c : cases) {
        auto kept = c.kept;
        app::keep_started_with(kept, "new", "Stream", c.pid_now);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->rec_encoder, c.encoder_after);
        EXPECT_EQ(kept->pid, c.encoder_after == "new" ? c.pid_now : c.kept->pid);
    }

    Preflight p(own_obs_network_asked());
    p.rig.app->main_windows_desk().open_preflight();
    p.rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Recording);
    p.rig.private_obs->pid = 4100;
    p.event(ui_event::RecordingSetup{{"x264"}, "Simple", "x264", "Stream"});
    p.event(ui_event::RecordingSetup{{"x264"}, "Simple", "x264", "HQ"});
    p.frame();
    p.frame();
    ASSERT_TRUE(p.ui.drawn.find("Restart OBS now", "button"));
    EXPECT_EQ(p.ui.drawn.find("Restart OBS now", "button")->hover,
              "Korvane's OBS quits and starts again out of sight, in a few seconds, and reads the new settings. Preview "
              "and Program come back as they were; monitors opened in OBS close.");
    EXPECT_TRUE(p.row("Recording").starts_with("⚠ x264 (CPU), ")) << p.row("Recording");
    EXPECT_NE(p.row("Recording").find(" from OBS's next start — OBS reads what it records with when it starts; until then "
                                      "it records with x264 (CPU), "),
              std::string::npos)
        << p.row("Recording");
    // Advanced output mode: the Simple mode's values aren't what OBS records with.
    p.event(ui_event::RecordingSetup{{"x264"}, "Advanced", "x264", "HQ"});
    p.frame();
    p.frame();
    EXPECT_FALSE(p.ui.drawn.find("Restart OBS now", "button"));
    // OBS started again: a new process reads the profile's values.
    p.rig.private_obs->pid = 4200;
    p.event(ui_event::RecordingSetup{{"x264"}, "Simple", "x264", "HQ"});
    p.frame();
    p.frame();
    EXPECT_FALSE(p.ui.drawn.find("Restart OBS now", "button"));
}

namespace {

// The Video tab reads OBS's video as last reported; until then it says it is loading.
TEST(PreflightWindow, TheVideoTabReadsOBSsVideo) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.app->main_windows_desk().open_preflight();
    p.rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Video);
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("Loading…"));
    EXPECT_TRUE(p.ui.drawn.has("Applies to OBS; a new show takes it when saved"));
    p.event(ui_event::VideoSettings{30000, 1001, 1920, 1080, 1280, 720});
    p.frame();
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("1920×1080 base (16:9) · 1280×720 output (16:9) · 29.97 fps"));
    EXPECT_FALSE(p.ui.drawn.has("9:16: layouts are off"));
    p.event(ui_event::VideoSettings{30, 0, 1080, 1920, 1080, 1920});
    p.frame();
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("1080×1920 base (9:16) · 1080×1920 output (9:16) · 30.00 fps"));
    EXPECT_TRUE(p.ui.drawn.has("9:16: layouts are off"));
    ASSERT_TRUE(p.ui.drawn.find("▭ Make it 16:9", "button"));
    EXPECT_TRUE(p.ui.drawn.find("▭ Make it 16:9", "button")->enabled);
}

// The grid edits a copy of OBS's video that each report sets afresh; Apply asks OBS for it and
// shows a refusal under the button. A recording keeps Apply and "Make it 16:9" off and is named
// in red; an NDI output alone is named in blue and Apply stays on.
TEST(PreflightWindow, TheVideoTabEditsAndAppliesOBSsVideo) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.app->main_windows_desk().open_preflight();
    p.rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Video);
    p.event(ui_event::VideoSettings{30000, 1001, 1920, 1080, 1280, 720});
    p.frame();
    p.frame();
    auto shown = [&](const char* box) { return p.ui.drawn.find(box, "combo") ? p.ui.drawn.find(box, "combo")->value : "absent"; };
    EXPECT_EQ(shown("video_canvas"), "1920×1080");
    EXPECT_EQ(shown("video_output"), "1280×720");
    EXPECT_EQ(shown("video_fps"), "29.97");
    EXPECT_TRUE(p.ui.drawn.find("Apply", "button")->enabled);

    p.ui.drawn.enter["video_canvas"] = 2;  // 2560×1440
    p.frame();
    p.ui.drawn.enter["video_fps"] = 6;  // 25
    p.frame();
    p.frame();
    EXPECT_EQ(shown("video_canvas"), "2560×1440");
    EXPECT_EQ(shown("video_output"), "2560×1440") << "a canvas choice sets the output too";
    EXPECT_EQ(shown("video_fps"), "25");
    p.frame({"Apply"});
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("OBS isn't connected")) << "the fake has no OBS to ask: its refusal shows";
    EXPECT_EQ(shown("video_canvas"), "2560×1440") << "the values stay as edited";
    p.event(ui_event::VideoSettings{60, 1, 1280, 720, 1280, 720});
    p.frame();
    p.frame();
    EXPECT_EQ(shown("video_canvas"), "1280×720") << "a report of OBS's video sets the copy afresh";

    const char* red = "Editing disabled — stop these manually first, OBS refuses video setting changes while they're "
                      "running: recording.";
    // OBS's output poller lists what runs on its video, a recording started in OBS itself too.
    p.event(ui_event::OutputsPolled{.record_active = true, .outputs = {{"simple_file_output", "ffmpeg_muxer"}}});
    p.frame();
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has(red));
    EXPECT_FALSE(p.ui.drawn.find("Apply", "button")->enabled);
    p.event(ui_event::OutputsPolled{.outputs = {{"Korvane Main Out", "ndi_output"}}});
    p.frame();
    p.frame();
    EXPECT_FALSE(p.ui.drawn.has(red));
    EXPECT_TRUE(p.ui.drawn.has("Korvane Main Out is active (Main Audio Out's real metering depends on it) — Apply will "
                               "briefly pause it, apply the change, then resume it automatically."));
    EXPECT_TRUE(p.ui.drawn.find("Apply", "button")->enabled);
}

// The Audio tab: both bus cards, the meters' decay rate saved at once, and the layers read-only.
TEST(PreflightWindow, TheAudioTabSetsTheMeterDecayRate) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.app->main_windows_desk().open_preflight();
    p.rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Audio);
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("Meters"));
    ASSERT_TRUE(p.ui.drawn.find("meter_decay_rate", "combo"));
    EXPECT_EQ(p.ui.drawn.find("meter_decay_rate", "combo")->value, "Fast");
    EXPECT_TRUE(p.ui.drawn.find("Decay rate")->hover.starts_with("How fast a meter's bar falls back"));
    p.ui.drawn.enter["meter_decay_rate"] = 2;
    p.frame();
    p.frame();
    EXPECT_EQ(p.ui.drawn.find("meter_decay_rate", "combo")->value, "Slow");
    EXPECT_EQ(p.rig.settings_file.load().meter_decay_rate, settings::MeterDecay::Slow) << "saved at once";
    EXPECT_TRUE(p.ui.drawn.has("Layers"));
}

// The Recording tab: the folder OBS said, the separate files saved at once and off while
// recording, and in Simple output mode (any case, or none given) the two pickers; in Advanced
// mode only the pointer to OBS's own settings.
TEST(PreflightWindow, TheRecordingTabReadsOBSsRecordingSettings) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.app->main_windows_desk().close_start_screen();  // its own "Change…" is not the tab's
    p.rig.app->main_windows_desk().open_preflight();
    p.rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Recording);
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("(unknown)"));
    EXPECT_TRUE(p.ui.drawn.has("Connect to OBS to see what it records with."));
    EXPECT_FALSE(p.ui.drawn.has("Encoder"));
    p.frame({"Separate file for each camera"});
    EXPECT_TRUE(p.rig.settings_file.load().separate_files) << "saved at once";

    p.event(ui_event::RecordDirectory{"/srv/recordings"});
    for (const char* mode : {"Simple", "simple", ""}) {
        p.event(ui_event::RecordingSetup{{"obs_x264", "ffmpeg_nvenc"}, mode, "nvenc", "HQ", false});
        p.frame();
        p.frame();
        EXPECT_TRUE(p.ui.drawn.has("/srv/recordings"));
        ASSERT_TRUE(p.ui.drawn.find("Encoder", "combo")) << mode;
        EXPECT_EQ(p.ui.drawn.find("Encoder", "combo")->value, "NVIDIA H.264");
        EXPECT_EQ(p.ui.drawn.find("Quality", "combo")->value, "Indistinguishable");
        EXPECT_FALSE(p.ui.drawn.has("Set in OBS's own Settings (Advanced output mode)."));
    }
    p.event(ui_event::RecordingSetup{{"obs_x264"}, "Advanced", "x264", "HQ", false});
    p.frame();
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("Set in OBS's own Settings (Advanced output mode)."));
    EXPECT_FALSE(p.ui.drawn.find("Encoder", "combo"));

    p.event(ui_event::RecordStatus{.active = true});
    p.frame();
    p.frame({"Separate file for each camera"});
    EXPECT_TRUE(p.rig.settings_file.load().separate_files) << "not while recording";
    EXPECT_EQ(p.ui.drawn.find("Separate file for each camera", "checkbox")->hover, "Not while recording.");
    EXPECT_EQ(p.ui.drawn.find("Change…", "button")->hover, "Editing disabled while recording.");
    EXPECT_FALSE(p.ui.drawn.find("Change…", "button")->enabled);
}

}  // namespace

// The Machine menu's count-again and forget say what they did on the status line.
TEST(PreflightWindow, TheMachineMenuSaysWhatItCountedAgainAndForgot) {
    test_support::TempDir history;
    test_support::ScopedEnv history_dir("KORVANE_STREAM_HEALTH_DIR", history.path().string());
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    // The history the App reads at its start.
    const stream_health::SessionHistory saved{
        {stream_health::SessionRecord{.ended = 100, .width = 1920, .height = 1080, .fps = 60, .set_aside = true},
         stream_health::SessionRecord{.ended = 200, .width = 1920, .height = 1080, .fps = 60}}};
    ASSERT_TRUE(saved.save());
    Preflight p(settings);
    const auto& kept = p.rig.app->going_live_desk().health().history;
    ASSERT_EQ(kept.set_aside_count(), 1u) << "the App read the saved history";
    p.rig.app->main_windows_desk().open_preflight();
    p.frame();
    p.frame({"Machine ▾"});
    p.frame();
    p.frame({"Count 1 left-out stream again"});
    EXPECT_TRUE(status_said(*p.rig.app, "Counting 1 left-out stream again.", false));
    p.frame({"Machine ▾"});
    p.frame();
    p.frame({"Forget stream history (2 streams)…"});
    p.frame();
    p.frame({"Confirm — can't be undone"});
    EXPECT_TRUE(status_said(*p.rig.app,
                            "Stream history forgotten (2 streams). Preflight starts comparing again from the next stream.",
                            false));
    EXPECT_TRUE(kept.sessions.empty());
}

// After a stream that fell behind at tonight's settings, "WHAT WOULD HELP" offers each change as a
// button, and a click asks OBS for it.
TEST(PreflightWindow, WhatWouldHelpOffersTheChangesAsButtons) {
    test_support::TempDir history;
    test_support::ScopedEnv history_dir("KORVANE_STREAM_HEALTH_DIR", history.path().string());
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    // The history the App reads at its start.
    const stream_health::SessionHistory saved{
        {stream_health::SessionRecord{.ended = 200, .worst_render_pct = 6, .width = 1920, .height = 1080, .fps = 60}}};
    ASSERT_TRUE(saved.save());
    Preflight p(settings);
    ASSERT_EQ(p.rig.app->going_live_desk().health().history.sessions.size(), 1u) << "the App read the saved history";
    p.rig.app->main_windows_desk().open_preflight();
    p.frame();
    p.rig.app->obs_connection_desk().take_video_settings(obs::ui_event::VideoSettings{60, 1, 1920, 1080, 1920, 1080});
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("WHAT WOULD HELP"));
    const auto* drop = p.ui.drawn.find("Drop to 30 fps", "button");
    ASSERT_TRUE(drop) << "a button, not a line of text";
    EXPECT_TRUE(drop->enabled) << "nothing runs on OBS's video";
    p.rig.app->obs_connection_desk().take_video_settings(obs::ui_event::VideoSettings{60, 1, 1920, 1080, 1920, 1080});
    p.frame({"Drop to 30 fps"});
    const auto& said = p.rig.app->status().history;
    const bool asked = std::any_of(said.begin(), said.end(), [](const auto& line) {
        return line.text == "Asked OBS for 1920x1080 at 30 fps." || line.text.starts_with("Couldn't change OBS's video: ");
    });
    EXPECT_TRUE(asked) << "the click asked OBS for 30 fps";
}
