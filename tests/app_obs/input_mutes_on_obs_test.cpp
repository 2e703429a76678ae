// A staged sound muted or unmuted in OBS itself shows on its shot in the App within the App's
// 2-second mute check.
#include "app_obs/app_on_obs.h"
#include "support/media_fixtures.h"

namespace {

using namespace app_obs_test;

using InputMutesOnObs = AppOnObs;

TEST_F(InputMutesOnObs, AMuteMadeInOBSReachesTheStagedShot) {
    library_test::make_clip(folder.path() / "talk.mp4", 160, 90, 1);
    const auto id = commit_clip("Talk", folder.path() / "talk.mp4");
    ASSERT_FALSE(HasFailure());
    show().put_in_preview(0, id);
    const auto input = show().shot_by_id(id)->input_name;
    ASSERT_FALSE(show().shot_by_id(id)->muted);

    const auto muted_within_the_check = [&](bool muted) {
        inspect->call("SetInputMute", {{"inputName", input}, {"inputMuted", muted}});
        return frames_until([&] { return show().shot_by_id(id)->muted == muted; }, 5s);
    };
    EXPECT_TRUE(muted_within_the_check(true)) << "the shot never showed OBS's mute";
    EXPECT_TRUE(muted_within_the_check(false)) << "the shot never showed OBS's unmute";
}

}  // namespace
