// korvane-dev ptz: the real "ptz" thread on the simulated camera, command after command.
#include "graphics/png_file.h"
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace test_support;

// Runs the program against a simulated camera whose picture is a PNG written by the test. An
// environment variable carries the picture's path, so the file must exist before the program
// starts. The first test gives single camera commands and compares the full output, and the second
// plays a scenario and checks that chosen lines come in order.
TEST(DevToolPtz, PrintsEachReportOfTheSimulatedCamera) {
    TempDir dir;
    const auto picture = dir.path() / "pic.png";
    // Four bytes for each pixel, 1920 × 1080 × 4 = 8294400 in all, each set to 90.
    std::vector<std::uint8_t> rgba(1920 * 1080 * 4, 90);
    ASSERT_TRUE(png_file::write_rgba(picture, 1920, 1080, rgba));
    auto run = run_program({built_program("korvane-dev"), "ptz", "korvane-ptz-stand-in", "aim", "1", "1", "watch", "aim",
                            "12.4", "0", "lens", "500", "lens", "auto"},
                           {{"KORVANE_PTZ_STAND_IN", picture.string()}, {"KORVANE_LOG_DIR", dir.path().string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The first aim comes before watch has read the camera, so it fails with "not read yet". After
    // watch, aim 12.4 lands on 12 because the pan step is 1. A lens value of 500 switches
    // autofocus off, and lens auto switches it on again but leaves the focus at 500.
    EXPECT_EQ(run.out,
              "Failed korvane-ptz-stand-in: not read yet\n"
              "State korvane-ptz-stand-in: pan -34..34 tilt -19..19 at 0,0 step 1 zoom 100..150@100 focus 0..1023@400 "
              "autofocus on\n"
              "StandInPose 12 0\n"
              "State korvane-ptz-stand-in: pan -34..34 tilt -19..19 at 12,0 step 1 zoom 100..150@100 focus 0..1023@400 "
              "autofocus on\n"
              "State korvane-ptz-stand-in: pan -34..34 tilt -19..19 at 12,0 step 1 zoom 100..150@100 focus 0..1023@500 "
              "autofocus off\n"
              "State korvane-ptz-stand-in: pan -34..34 tilt -19..19 at 12,0 step 1 zoom 100..150@100 focus 0..1023@500 "
              "autofocus on\n");

    // Without the picture there is no simulated camera to name.
    auto without = run_program({built_program("korvane-dev"), "ptz", "korvane-ptz-stand-in", "watch"},
                               {{"KORVANE_PTZ_STAND_IN", std::nullopt}, {"KORVANE_LOG_DIR", dir.path().string()}});
    EXPECT_EQ(without.exit_code, 1);
    EXPECT_EQ(without.err, "ptz: \"korvane-ptz-stand-in\" names no USB camera here\n");
}

// The covered TAKE on the OBS stand-in: the sweep closes, the cut runs under it with 100 ms, the
// simulated camera moves, and the sweep opens once its stills have settled.
TEST(DevToolPtz, TheScenarioCoversTheCameraMoveAtTheTake) {
    TempDir dir;
    const auto picture = dir.path() / "pic.png";
    std::vector<std::uint8_t> rgba(1920 * 1080 * 4, 90);
    ASSERT_TRUE(png_file::write_rgba(picture, 1920, 1080, rgba));
    auto run = run_program({built_program("korvane-dev"), "scenario", test_data_dir() + "/scenarios/ptz_cover.json"},
                           {{"KORVANE_PTZ_STAND_IN", picture.string()}, {"KORVANE_LOG_DIR", dir.path().string()},
                            {"XDG_DATA_HOME", dir.path().string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // These are milestones, and other lines may come between them. Some entries stop early because
    // the rest of the line isn't checked. The take at step 11 is answered with a status while the
    // first is still covering the move. The transition is cut to 100 ms under the sweep and set
    // back to 300 ms after it opens.
    const std::vector<std::string> in_order = {
        "  obs: load_light_sweep light-sweep-",
        "step 9: {\"take\":true}",
        "  obs: stinger in",
        "  status: TAKE: the light sweep covers the camera's move, and opens on the cue once the camera has settled.",
        "step 11: {\"take\":true}",
        "  status: TAKE is covering the camera's move: TAKE again once it has opened.",
        "step 12: {\"advance_ms\":420}",
        "  obs: transition duration 100 ms",
        "  obs: remove_ptz_placeholders ",
        "  obs: ptz: aim 12.4,3",
        "  obs: ptz: lens auto",
        "  obs: aim stand-in ",
        "  obs: settle still ",
        "step 25: {\"advance_ms\":60}",
        "  obs: stinger out",
        "  obs: transition duration 300 ms",
        "  status: TAKE: opened on the cue 0.4 s after the cut (the camera settled).",
    };
    std::size_t at = 0;
    for (const auto& line : in_order) {
        // The leading newline ties each entry to the start of a line. The search resumes at the
        // previous match, so an entry found only earlier in the output fails.
        at = run.out.find("\n" + line, at);
        // The test has to stop here, because a search starting from npos can't find any later
        // entry.
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.out;
    }
    // OBS was told 12.4,3 but the camera reports 12,3. This search covers the whole output again,
    // not just what follows the last milestone.
    EXPECT_NE(run.out.find(" at 12,3\n"), std::string::npos) << "the simulated camera lands on whole degrees";
}
