// The diagnostics summary of the real App reads its lines of the show, the mixer and the guest
// room from the App's own state, not from defaults.
#include "app/guests/room_life.h"
#include "app/pictures/picture_desk.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "fakes.h"
#include "headless.h"
#include "support/temp_dir.h"
#include "app/guests/guest_desk.h"
#include "obs/ui_event.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;

std::string line_starting(const std::string& summary, const std::string& start) {
    for (std::size_t at = 0; at < summary.size();) {
        const auto end = summary.find('\n', at);
        const std::string line = summary.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.starts_with(start)) return line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "(no line " + start + ")";
}

TEST(DiagnosticsFacts, TheShowMixerAndRoomLinesSayWhatTheAppHolds) {
    Rig rig;
    Headless ui;
    ui.frame(*rig.app);
    std::vector<app::Layer> rows(1);
    rows[0].name = "Cameras";
    rig.set_rows_with_shots(std::move(rows));
    auto& show = rig.app->show();
    // A group of three places: one holds a shot, one a placeholder, one nothing. Two cues show
    // it and the second picks the placeholder itself too: it counts each time a cue reaches it,
    // and the place that holds nothing waits for no kind, so it is no empty place.
    const app::Shot& waiting = show.layers[0].shots[1];
    app::edit_shot_copy(show, waiting.id, [&](app::Shot& edited) { edited.box_wants = show::SourceType::Camera; });
    app::LayoutGroup group;
    group.name = "Panel";
    group.parts = {{.part = show::LayoutPart::Host{}, .shot = show.layers[0].shots[0].id},
                   {.part = show::LayoutPart::Guest{1}, .shot = waiting.id},
                   {.part = show::LayoutPart::Guest{2}}};
    show.add_group(group);
    app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
    for (int i = 0; i < 2; ++i) {
        app::Cue cue;
        cue.picks = {{app::CuePick::Kind::Group, group.id}};
        rundown.cues.push_back(cue);
    }
    rundown.cues[1].picks.push_back({app::CuePick::Kind::Shot, waiting.id});
    show.set_rundowns({rundown});
    show.set_monitoring_off(true);  // the mixer listens to Preview
    rig.app->picture_desk().set_portrait_monitor_open(true);
    rig.app->guest_desk().take_room_seat_check({app::director_page, obs::SeatOutcome::PassRefused, {}});

    const std::string summary = rig.app->diagnostics_desk().diagnostics_summary();
    EXPECT_EQ(line_starting(summary, "show shape:"),
              "show shape: 1 rundown(s) with 2 cue(s), 1 group(s), 3 empty place(s), 0 song run(s), 9:16 view open");
    EXPECT_TRUE(line_starting(summary, "obs monitoring device:").ends_with("mixer listens to Preview"))
        << line_starting(summary, "obs monitoring device:");
    EXPECT_EQ(line_starting(summary, "companion plugin:"),
              "companion plugin: answering no, sending meters no, vendor requests missing no");
    EXPECT_NE(line_starting(summary, "guests in room").find("guest pass denied"), std::string::npos)
        << line_starting(summary, "guests in room");
}

}  // namespace

namespace {

// On Linux the plugin is a folder named after it inside OBS's plugins folder, its version in
// data/VERSION; the summary reads it there and leaves it out of the other plugins.
TEST(DiagnosticsFacts, ThePluginLineReadsTheLinuxPluginFolder) {
    using namespace app_test;
    Rig rig;
    test_support::TempDir plugins;
    std::filesystem::create_directories(plugins / "korvane-companion/data");
    test_support::write_file(plugins / "korvane-companion/data/VERSION", "  1.4.2\n");
    std::filesystem::create_directories(plugins / "obs-shaderfilter");

    const std::string summary = rig.app->diagnostics_desk().diagnostics_summary_with(plugins.path().string());
    EXPECT_EQ(line_starting(summary, "Companion Plugin installed:"), "Companion Plugin installed: 1.4.2");
    EXPECT_EQ(line_starting(summary, "other plugins in OBS's plugin folder:"),
              "other plugins in OBS's plugin folder: obs-shaderfilter");

    std::filesystem::remove_all(plugins / "korvane-companion");
    EXPECT_EQ(line_starting(rig.app->diagnostics_desk().diagnostics_summary_with(plugins.path().string()), "Companion Plugin installed:"),
              "Companion Plugin installed: not installed");
}

}  // namespace
