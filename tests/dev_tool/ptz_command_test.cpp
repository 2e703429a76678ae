// korvane-dev ptz: the real "ptz" thread on the simulated camera, command after command.
#include "png_file.h"
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace test_support;

TEST(DevToolPtz, PrintsEachReportOfTheSimulatedCamera) {
    TempDir dir;
    const auto picture = dir.path() / "pic.png";
    std::vector<std::uint8_t> rgba(1920 * 1080 * 4, 90);
    ASSERT_TRUE(png_file::write_rgba(picture, 1920, 1080, rgba));
    auto run = run_program({built_program("korvane-dev"), "ptz", "korvane-ptz-stand-in", "aim", "1", "1", "watch", "aim",
                            "12.4", "0", "lens", "500", "lens", "auto"},
                           {{"KORVANE_PTZ_STAND_IN", picture.string()}, {"KORVANE_LOG_DIR", dir.path().string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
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
