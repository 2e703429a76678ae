// The App putting the show back after OBS quit: shots made and staged through the App on
// Korvane's private OBS; items switched in OBS itself (which the App adopts, as the operator's own
// change), one shot's input removed, OBS quit. Korvane starts OBS again by itself, and once it has
// reconnected the show scenes show exactly what Program and Preview hold, the removed shot is made
// again, and the log has the resync line.
#include "app/staging/staging_desk.h"
#include "app_on_private_obs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace std::chrono_literals;
using namespace test_support;
using app_resync_test::AppOnPrivateObs;
using app_resync_test::close_obs;
using app_resync_test::connected_line;
using Json = nlohmann::json;

namespace {


// Whether each scene item of `input` in `scene` is switched on (by item id).
std::map<std::int64_t, bool> items_of(ObsTestClient& obs, const std::string& scene, const std::string& input) {
    std::map<std::int64_t, bool> items;
    auto list = obs.call("GetSceneItemList", {{"sceneName", scene}});
    for (const auto& item : list["sceneItems"])
        if (item["sourceName"] == input) items[item["sceneItemId"].get<std::int64_t>()] = item["sceneItemEnabled"].get<bool>();
    return items;
}

// Whether every item of `input` in `scene` has that state (and there is at least one).
bool all_items(ObsTestClient& obs, const std::string& scene, const std::string& input, bool enabled) {
    auto items = items_of(obs, scene, input);
    if (items.empty()) return false;
    for (auto& [id, on] : items)
        if (on != enabled) return false;
    return true;
}

}  // namespace

TEST(AppResync, QuittingObsAndReconnectingPutsTheShowBack) {
    AppOnPrivateObs k;
    ASSERT_TRUE(k.frames_until([&] { return k.logged(connected_line); }, 180s)) << k.log();

    const auto red = k.commit_colour("Resync red", {255, 0, 0});
    const auto green = k.commit_colour("Resync green", {0, 255, 0});
    const auto blue = k.commit_colour("Resync blue", {0, 0, 255});
    ASSERT_TRUE(k.frames_until(
        [&] {
            for (auto i : {red, green, blue})
                if (!k.shot(i).item_a || !k.shot(i).item_b) return false;
            return true;
        },
        60s))
        << k.log();

    // Red on Program, then blue in Preview; green stays off both.
    auto& desk = k.app->staging();
    auto& model = k.app->show();
    desk.stage_shot(0, red);
    ASSERT_TRUE(k.frames_until([&] { return !desk.transition_running(); }, 30s));
    desk.take_pressed();
    ASSERT_TRUE(k.frames_until(
        [&] { return model.program().rows[0] == k.shot(red).id && !model.preview().rows[0] && !desk.transition_running(); },
        30s))
        << k.log();
    desk.stage_shot(0, blue);
    k.frames_until([] { return false; }, 2s);
    ASSERT_EQ(model.preview().rows[0], k.shot(blue).id);

    auto obs = k.inspector();
    const std::string program_scene = obs->call("GetCurrentProgramScene")["currentProgramSceneName"];
    const std::string preview_scene = program_scene == "Korvane A" ? "Korvane B" : "Korvane A";
    const std::string red_input = k.shot(red).input_name, green_input = k.shot(green).input_name,
                      blue_input = k.shot(blue).input_name;
    ASSERT_TRUE(all_items(*obs, program_scene, red_input, true));
    ASSERT_TRUE(all_items(*obs, preview_scene, blue_input, true));

    // In OBS itself: red switched off, green on everywhere, blue's input gone. OBS saves that on
    // quitting and shows it again when it starts.
    for (const auto& scene : {program_scene, preview_scene}) {
        for (auto& [id, on] : items_of(*obs, scene, red_input))
            obs->request("SetSceneItemEnabled", {{"sceneName", scene}, {"sceneItemId", id}, {"sceneItemEnabled", false}});
        for (auto& [id, on] : items_of(*obs, scene, green_input))
            obs->request("SetSceneItemEnabled", {{"sceneName", scene}, {"sceneItemId", id}, {"sceneItemEnabled", true}});
    }
    obs->request("RemoveInput", {{"inputName", blue_input}});
    ASSERT_TRUE(k.frames_until(
        [&] { return model.program().rows[0] == k.shot(green).id && model.preview().rows[0] == k.shot(green).id; }, 20s))
        << k.log();
    EXPECT_TRUE(k.logged("Changed in OBS: ")) << k.log();
    obs.reset();

    auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid);
    close_obs(*obs_pid);
    // Korvane's frames go on meanwhile, as they would: OBS's shutdown waits for its clients to
    // close. Korvane may start OBS again before this looks: a new OBS counts as the old one gone.
    const auto quit = [&] { return private_obs::running_pid() != obs_pid; };
    if (!k.frames_until(quit, 90s)) {
        // An OBS that hangs in its quit after it has saved its scenes ("All scene data
        // cleared") is killed: what it restores is that save.
        std::fprintf(stderr, "OBS (pid %d) hung in its quit for 90 s and was killed\n%s\n", static_cast<int>(*obs_pid),
                     AppOnPrivateObs::obs_state(*obs_pid).c_str());
        ::kill(*obs_pid, SIGKILL);
        ASSERT_TRUE(k.frames_until(quit, 30s)) << "OBS should have quit\n" << k.log();
    }

    // Korvane notices, starts OBS again and reconnects; the resync reports what it did.
    const std::string resync_line =
        "recovered 1 shot, resynced 1 shot, put back Korvane's Preview and Program over OBS's restore (1 shot off) "
        "after reconnecting to OBS.";
    ASSERT_TRUE(k.frames_until([&] { return k.logged(resync_line); }, 240s)) << k.log();
    auto relaunched = private_obs::running_pid();
    ASSERT_TRUE(relaunched);
    EXPECT_NE(*relaunched, *obs_pid);

    // Blue was made again, with new items the App now holds.
    EXPECT_EQ(k.shot(blue).input_name, blue_input);
    obs = k.inspector();
    const std::string program_now = obs->call("GetCurrentProgramScene")["currentProgramSceneName"];
    const std::string preview_now = program_now == "Korvane A" ? "Korvane B" : "Korvane A";
    bool put_back = k.frames_until(
        [&] {
            return all_items(*obs, program_now, green_input, true) && all_items(*obs, preview_now, green_input, true) &&
                   all_items(*obs, program_now, red_input, false) && all_items(*obs, preview_now, red_input, false) &&
                   all_items(*obs, program_now, blue_input, false) && all_items(*obs, preview_now, blue_input, false);
        },
        30s);
    EXPECT_TRUE(put_back) << "red " << Json(items_of(*obs, program_now, red_input)).dump() << " "
                          << Json(items_of(*obs, preview_now, red_input)).dump() << ", blue "
                          << Json(items_of(*obs, preview_now, blue_input)).dump() << ", green "
                          << Json(items_of(*obs, program_now, green_input)).dump() << " "
                          << Json(items_of(*obs, preview_now, green_input)).dump() << "\n"
                          << k.log();
    const auto blue_items = items_of(*obs, "Korvane A", blue_input);
    ASSERT_EQ(blue_items.size(), 1u);
    EXPECT_EQ(k.shot(blue).item_a, blue_items.begin()->first);
    EXPECT_EQ(model.program().rows[0], k.shot(green).id);
    EXPECT_EQ(model.preview().rows[0], k.shot(green).id);
}
