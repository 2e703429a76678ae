// Korvane ending without its exit step (as a crash does) while its own OBS keeps the show on air
// (Debian's OBS 29 under Xvfb, in a home of the test's own): the next run puts the show back
// from its recovery snapshot and takes what OBS shows as its own Program and Preview, with the
// cue on air marked, instead of calling its own shots an earlier session's leftovers.
#include "app/cues/cue_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/recovery_snapshot.h"
#include "app_on_private_obs.h"

#include <fmt/format.h>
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

// A first run puts Red on air and Green in Preview, each a cue's, writes its recovery snapshot
// and is gone without a word to OBS, which keeps running. Call under ASSERT_NO_FATAL_FAILURE.
void first_run_gone_with_red_on_air() {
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
    }
    ASSERT_TRUE(private_obs::running_pid()) << "OBS went with the first run";
}

std::string row_0(const app::ShowModel& show, const std::vector<std::optional<app::ShotId>>& rows) {
    return name_in(show, rows.empty() ? std::nullopt : rows[0]);
}

}  // namespace

TEST(RestartWhileOnAir, TheNextRunTakesWhatOBSShowsAsItsOwn) {
    PrivateObsHome home;
    ASSERT_NO_FATAL_FAILURE(first_run_gone_with_red_on_air());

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

// The restarted Korvane takes what OBS shows as its own only once the show is put back: a TAKE
// pressed before would go out after that read, which would then undo it in Korvane while OBS
// shows the TAKE. It waits, and says so; pressed again once the show is back, it goes out.
TEST(RestartWhileOnAir, ATakeRightAfterTheReconnectWaitsUntilTheShowIsBack) {
    PrivateObsHome home;
    ASSERT_NO_FATAL_FAILURE(first_run_gone_with_red_on_air());

    Korvane second;
    auto& app = *second.app;
    auto& show = app.show();
    second.ui.frame(app);
    app.obs_connection_desk().connect_obs();
    ASSERT_TRUE(second.frames_until([&] { return app.obs_connection_desk().obs_view().connected_once; }, 150s))
        << "never connected again" << said_lines(app);
    app.staging().take_pressed();
    EXPECT_TRUE(said(app, "⏳ Putting the show back in OBS: the TAKE wasn't sent.")) << said_lines(app);

    auto obs = behind_korvanes_back();
    ObsRows rows;
    // Korvane's Program and OBS's both show `program`, and their Previews `preview` (any, when empty).
    const auto as_korvane_has_it = [&](const std::string& program, const std::string& preview) {
        rows = obs_rows(obs, show);
        return row_0(show, show.program().rows) == program && row_0(show, rows.program) == program &&
               (preview.empty() || (row_0(show, show.preview().rows) == preview && row_0(show, rows.preview) == preview));
    };
    const auto seen = [&] {
        return fmt::format("Korvane has {} on Program and {} in Preview, OBS shows {} and {}{}",
                           row_0(show, show.program().rows), row_0(show, show.preview().rows),
                           row_0(show, rows.program), row_0(show, rows.preview), said_lines(app));
    };
    ASSERT_TRUE(second.frames_until([&] { return !app.obs_connection_desk().obs_view().taking_back_on_air; }, 60s))
        << "the show was never put back" << said_lines(app);
    second.frames_until([] { return false; }, 3s);
    EXPECT_TRUE(as_korvane_has_it("Red", "Green")) << seen();

    app.staging().take_pressed();
    EXPECT_TRUE(second.frames_until([&] { return as_korvane_has_it("Green", ""); }, 30s)) << seen();
}
