// Korvane ending without its exit step (as a crash does) while its own OBS keeps the show on air
// (Debian's OBS 29 under Xvfb, in a home of the test's own): the next run puts the show back
// from its recovery snapshot and takes what OBS shows as its own Program and Preview, with the
// cue on air marked, instead of calling its own shots an earlier session's leftovers.
#include "app/cues/cue_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/recovery_snapshot.h"
#include "app_on_private_obs.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;
using namespace test_support;
using namespace private_obs_rig;

namespace {


std::string name_in(const app::ShowModel& show, const std::optional<app::ShotId>& id) {
    if (!id) return "nothing";
    const auto* shot = show.shot_by_id(*id);
    return shot ? shot->name : "another shot";
}

}  // namespace

TEST(RestartWhileOnAir, TheNextRunTakesWhatOBSShowsAsItsOwn) {
    PrivateObsHome home;
    {
        Korvane first;
        auto& app = *first.app;
        ASSERT_TRUE(first.connect()) << "never connected";
        const auto shots = red_on_air_green_in_preview(first);
        ASSERT_TRUE(shots);
        app::Rundown rundown;
        rundown.name = "Running order";
        app::Cue red_cue{.name = "Opening"}, green_cue{.name = "Second"};
        red_cue.picks = {{app::CuePick::Kind::Shot, shots->red}};
        green_cue.picks = {{app::CuePick::Kind::Shot, shots->green}};
        rundown.cues = {red_cue, green_cue};
        app.show().set_rundowns({rundown});
        app.show_file_desk().write_recovery_snapshot_now();
        ASSERT_TRUE(app::RecoverySnapshot::load()) << "no recovery snapshot";
        // Gone without a word to OBS, which keeps running.
    }
    ASSERT_TRUE(private_obs::running_pid()) << "OBS went with the first run";

    Korvane second;
    auto& app = *second.app;
    ASSERT_TRUE(second.connect()) << "never connected again";
    auto& show = app.show();
    ASSERT_TRUE(second.frames_until(
        [&] { return name_in(show, show.program().rows.empty() ? std::nullopt : show.program().rows[0]) == "Red"; }, 60s))
        << "Program holds " << name_in(show, show.program().rows.empty() ? std::nullopt : show.program().rows[0])
        << said_lines(app);
    second.frames_until([] { return false; }, 3s);
    EXPECT_EQ(name_in(show, show.program().rows[0]), "Red");
    ASSERT_FALSE(show.preview().rows.empty());
    EXPECT_EQ(name_in(show, show.preview().rows[0]), "Green");
    for (const auto& entry : app.status().history)
        EXPECT_EQ(entry.text.find("leftover"), std::string::npos) << entry.text;
    const auto& cues = app.cues();
    ASSERT_TRUE(cues.program_cue()) << "no cue marked on air";
    ASSERT_TRUE(cues.find_cue(*cues.program_cue()));
    EXPECT_EQ(cues.find_cue(*cues.program_cue())->name, "Opening");
    ASSERT_TRUE(cues.preview_cue());
    EXPECT_EQ(cues.find_cue(*cues.preview_cue())->name, "Second");

    // OBS still shows them, as the restarted Korvane's own shots.
    auto obs = behind_korvanes_back();
    auto rows = obs_rows(obs, show);
    EXPECT_EQ(rows.program[0], show.program().rows[0]);
    EXPECT_EQ(rows.preview[0], show.preview().rows[0]);
}
