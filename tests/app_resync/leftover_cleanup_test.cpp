// The clean-up of an earlier session's shots at connect judges by the show as it is when the
// clean-up runs: a shot the operator deleted while Korvane was still starting OBS again (so OBS
// never heard of the delete) leaves no input behind, and the show's other shot stays.
#include "app_on_private_obs.h"

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;
using namespace test_support;
using app_resync_test::AppOnPrivateObs;
using app_resync_test::connected_line;

namespace {

std::set<std::string> obs_inputs(ObsTestClient& obs) {
    std::set<std::string> names;
    const auto reply = obs.call("GetInputList");
    for (const auto& input : reply["inputs"]) names.insert(input["inputName"].get<std::string>());
    return names;
}

}  // namespace

TEST(LeftoverCleanupOnPrivateObs, AShotDeletedWhileObsStartsAgainLeavesNoInputBehind) {
    AppOnPrivateObs k;
    ASSERT_TRUE(k.frames_until([&] { return k.logged(connected_line); }, 180s)) << k.log();
    const auto kept = k.commit_colour("Kept red", {255, 0, 0});
    const auto deleted = k.commit_colour("Deleted blue", {0, 0, 255});
    ASSERT_TRUE(k.frames_until([&] { return k.shot(kept).item_b && k.shot(deleted).item_b; }, 60s)) << k.log();
    const std::string kept_input = k.shot(kept).input_name, deleted_input = k.shot(deleted).input_name;

    // OBS quits (saving both shots in its scenes); Korvane starts it again by itself.
    auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid);
    ::kill(*obs_pid, SIGINT);
    // A loaded machine takes its time over OBS's shutdown, and Korvane may have started the next
    // OBS by the time a frame looks: the one that was sent SIGINT is gone.
    ASSERT_TRUE(k.frames_until([&] {
        const auto now = private_obs::running_pid();
        return !now || *now != *obs_pid;
    }, 90s)) << "OBS should have quit";
    ASSERT_TRUE(k.frames_until([&] { return k.app->obs_connection_desk().obs_view().connecting; }, 60s)) << k.log();
    // Meanwhile the operator deletes a shot: with no connection, OBS hears nothing of it.
    (void)k.app->show().remove_shot(0, deleted);

    ASSERT_TRUE(k.frames_until([&] { return k.count(connected_line) >= 2; }, 240s)) << k.log();
    auto obs = k.inspector();
    EXPECT_TRUE(k.frames_until([&] { return !obs_inputs(*obs).contains(deleted_input); }, 20s))
        << "the deleted shot's input stayed in OBS\n"
        << k.log();
    // The kept shot is made again by the resync if OBS lost it; it is there once that settles.
    EXPECT_TRUE(k.frames_until([&] { return obs_inputs(*obs).contains(kept_input); }, 20s)) << k.log();
}
