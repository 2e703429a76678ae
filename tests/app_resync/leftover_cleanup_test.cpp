// The clean-up of an earlier session's shots at connect judges by the show as it is when the
// clean-up runs: a shot the operator deleted while Korvane was still starting OBS again (so OBS
// never heard of the delete) leaves no input behind, and the show's other shot stays.
#include "app_on_private_obs.h"
#include "private_obs/folders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>

using namespace std::chrono_literals;
using namespace test_support;
using app_resync_test::AppOnPrivateObs;
using app_resync_test::close_obs;
using app_resync_test::connected_line;

namespace {

std::set<std::string> obs_inputs(ObsTestClient& obs) {
    std::set<std::string> names;
    const auto reply = obs.call("GetInputList");
    for (const auto& input : reply["inputs"]) names.insert(input["inputName"].get<std::string>());
    return names;
}

// Whether OBS's saved scene collection, what it restores when it starts again, has the input.
bool saved_input(const std::string& name) {
    const auto path = private_obs::scene_collection_path();
    if (!path) return false;
    std::ifstream file(*path, std::ios::binary);
    const auto collection = nlohmann::json::parse(file, nullptr, false);
    if (!collection.is_object()) return false;
    for (const auto& source : collection.value("sources", nlohmann::json::array()))
        if (source.is_object() && source.value("name", "") == name) return true;
    return false;
}

}  // namespace

TEST(LeftoverCleanupOnPrivateObs, AShotDeletedWhileObsStartsAgainLeavesNoInputBehind) {
    AppOnPrivateObs k;
    ASSERT_TRUE(k.frames_until([&] { return k.logged(connected_line); }, 180s)) << k.log();
    const auto kept = k.commit_colour("Kept red", {255, 0, 0});
    const auto deleted = k.commit_colour("Deleted blue", {0, 0, 255});
    ASSERT_TRUE(k.frames_until([&] { return k.shot(kept).item_b && k.shot(deleted).item_b; }, 60s)) << k.log();
    const std::string kept_input = k.shot(kept).input_name, deleted_input = k.shot(deleted).input_name;

    // OBS quits with both shots in its saved scenes; Korvane starts it again by itself.
    ASSERT_TRUE(k.frames_until([&] { return saved_input(kept_input) && saved_input(deleted_input); }, 60s))
        << "OBS never saved both shots";
    auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid);
    close_obs(*obs_pid);
    // A loaded machine takes its time over OBS's shutdown, and Korvane may have started the next
    // OBS by the time a frame looks: the one that was asked to close is gone.
    const auto quit = [&] {
        const auto now = private_obs::running_pid();
        return !now || *now != *obs_pid;
    };
    if (!k.frames_until(quit, 90s)) {
        // OBS 29 now and then hangs in its own quit; what it restores is the save above.
        std::fprintf(stderr, "OBS (pid %d) hung in its quit for 90 s and was killed\n", static_cast<int>(*obs_pid));
        ::kill(*obs_pid, SIGKILL);
        ASSERT_TRUE(k.frames_until(quit, 30s)) << "OBS should have quit";
    }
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
