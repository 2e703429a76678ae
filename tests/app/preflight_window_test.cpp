// The Preflight Checklist window on frames of the real App: it opens by itself to ask for the
// local network, its Quick Status tab holds the verdict, the permissions card with its buttons
// and the machine card, and the rows read what OBS last reported (its statistics among them).
#include "fakes.h"

#include "app/menu_bar_rules.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/permissions.h"
#include "app/onboarding/preflight_rules.h"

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
    }
    void frame(std::set<std::string> press = {}) { ui.frame(*rig.app, std::move(press)); }
    void event(obs::UiEvent e) { rig.obs->news.push_back(app::obs_news::Event{std::move(e)}); }
    // The Quick Status row of this title as "ICON DETAIL", or "absent".
    std::string row(const std::string& title) {
        for (const auto& r : rig.app->quick_status_checks())
            if (r.title == title) return std::string(app::check_icon(r.state)) + " " + app::check_detail(r.state);
        return "absent";
    }
};

settings::AppSettings network_not_asked() {
    auto s = settings::AppSettings::record_default();
    s.private_obs = false;
    return s;
}

}  // namespace

TEST(PreflightWindow, OpensOnceToAskForTheLocalNetworkAndItsButtonStartsTheCheck) {
    Preflight p(network_not_asked());
    p.frame();
    ASSERT_TRUE(p.rig.app->windows().preflight_open) << "something is still to be asked";
    ASSERT_TRUE(p.ui.drawn.find("🩺 Preflight Checklist", "window"));
    for (const auto* label : {"Quick Status", "🎞 Video", "🔊 Audio", "📡 Streaming", "⏺ Recording", "🔍 Preview Audio"})
        EXPECT_TRUE(p.ui.drawn.find(label, "selectable")) << label;
    EXPECT_TRUE(p.ui.drawn.find("Quick Status", "selectable")->selected);
    EXPECT_TRUE(p.ui.drawn.has("WHAT THIS COMPUTER LETS KORVANE USE"));
    EXPECT_TRUE(p.ui.drawn.has("THIS MACHINE"));
    EXPECT_FALSE(p.ui.drawn.has("Allow all…")) << "one asking row: nothing to ask for all at once";
    const auto* allow = p.ui.drawn.find("Allow…", "button");
    ASSERT_TRUE(allow);
    EXPECT_EQ(allow->hover, "Korvane checks it once. The teleprompter and Preview's sound on your speaker travel over it, as NDI.");
    EXPECT_TRUE(p.ui.drawn.has("Carries the teleprompter and Preview's sound, as NDI."));

    p.frame({"Allow…"});
    EXPECT_TRUE(p.rig.settings_file.load().local_network_asked) << "saved at once";
    // Without an NDI runtime here the check answers at once that the feed wasn't seen.
    for (int i = 0; i < 400 && !p.ui.drawn.has("Check again"); ++i) p.frame();
    EXPECT_TRUE(p.ui.drawn.find("Check again", "button"));
    EXPECT_TRUE(p.row("Local network").starts_with("⚠ Not working — ")) << p.row("Local network");

    // Closing keeps the tab; the window does not open by itself again in this run.
    p.frame({"🔊 Audio"});
    p.frame();
    EXPECT_TRUE(p.ui.drawn.has("The Preflight tab 🔊 Audio is not available in this build yet"));
    p.rig.app->windows().preflight_open = false;
    p.frame();
    EXPECT_FALSE(p.ui.drawn.find("🩺 Preflight Checklist", "window"));
    EXPECT_EQ(p.rig.app->onboarding().preflight_tab, app::PreflightTab::Audio);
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
            ui.drawn = {};
            if (press) ui.drawn.press = {"Allow all…"};
            app::ui::set_recorder(&ui.drawn);
            ImGui::NewFrame();
            ImGui::Begin("card");
            const bool clicked = app::permissions_header(c.asking, c.busy);
            ImGui::End();
            ImGui::Render();
            app::ui::set_recorder(nullptr);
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

// The menu bar's light counts the Quick Status rows.
TEST(PreflightWindow, TheMenuBarLightCountsTheRows) {
    auto settings = network_not_asked();
    settings.local_network_asked = true;
    Preflight p(settings);
    p.rig.app->windows().start_screen_open = false;
    p.frame();
    const auto light = app::preflight_light(app::bar_counts(p.rig.app->quick_status_checks()));
    // The plugin not detected yet and the canvas not confirmed warn, whatever this disk holds.
    EXPECT_TRUE(light.text.starts_with("● Preflight: ")) << light.text;
    EXPECT_GE(app::bar_counts(p.rig.app->quick_status_checks()).warnings, 2u);
    EXPECT_TRUE(p.ui.drawn.has(light.text)) << light.text;
    EXPECT_NE(p.row("Disk space"), "absent") << "the startup disk is read while connected";
}
