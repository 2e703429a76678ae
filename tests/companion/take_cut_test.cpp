// A TAKE as the App sends it (Preview restacked before the cut), through a real OBS with the
// companion plugin: a Preview moved in OBS after the TAKE's scene check, while the restack goes
// out, is put back by the cut itself, and the staged scene goes on air.
#include "obs_log.h"

#include "obs/obs_handle.h"
#include "obs/scene_plan.h"
#include "support/connected_handle.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/request_relay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

using namespace test_support;
using namespace std::chrono_literals;
using json = nlohmann::json;

namespace {

// Runs one take over a connection that passes through a relay, while a second client, connected
// straight to OBS, prepares the scenes and checks the outcome. Korvane A starts on Program and
// Korvane B in Preview with two disabled colour sources; the relay's hook then moves Preview to a
// third scene. The take must still bring Korvane B to Program, enable its first item and raise no
// Error event, whose texts problems gathers. The OBS instance is shared, so the test ends by
// removing its sources and scenes again.
std::vector<std::string> problems(const std::vector<obs::UiEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (auto* error = std::get_if<obs::ui_event::Error>(&e)) out.push_back(error->text);
    return out;
}

TEST(CompanionTake, APreviewMovedAfterTheSceneCheckIsPutBackByTheCut) {
    auto& obs = ObsInstance::shared_with_companion();
    ASSERT_TRUE(companion_tests::plugin_up(obs, "[korvane] registered vendor request \"set_scale_filters\"")) << obs.log_text();
    ObsTestClient client(obs.port(), obs.password());
    // Read before the test changes Program, so the clean-up can go back to it.
    const std::string original = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    // OBS holds on to a scene removed a moment ago (by an earlier test) until its last user lets go.
    auto listed = [&](const char* request, const char* list, const char* key, const std::string& name) {
        const json reply = client.call(request);
        for (const auto& entry : reply[list])
            if (entry[key] == name) return true;
        return false;
    };
    auto scene_listed = [&](const std::string& name) { return listed("GetSceneList", "scenes", "sceneName", name); };
    auto input_listed = [&](const std::string& name) { return listed("GetInputList", "inputs", "inputName", name); };
    for (const char* scene : {"Korvane A", "Korvane B", "Operator's own"})
        ASSERT_TRUE(eventually(
            [&] {
                // The answer is ignored, since the scene may exist already; only the list decides.
                // Each try asks again, in case an old scene was still being let go.
                client.request("CreateScene", {{"sceneName", scene}});
                return scene_listed(scene);
            },
            10s))
            << scene;
    // Ids in creation order: items[0] is red, items[1] is blue.
    std::vector<std::int64_t> items;
    for (const char* name : {"Take red", "Take blue"})
        items.push_back(client.call("CreateInput", {{"sceneName", "Korvane B"}, {"inputName", name},
                                                    {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false}})["sceneItemId"]
                            .get<std::int64_t>());
    auto program = [&] { return client.call("GetCurrentProgramScene")["currentProgramSceneName"].get<std::string>(); };
    auto preview = [&] { return client.call("GetCurrentPreviewScene")["currentPreviewSceneName"].get<std::string>(); };
    client.call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
    client.call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    // OBS has a Preview scene only in studio mode, so this comes before setting one.
    client.call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
    client.call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
    ASSERT_TRUE(eventually([&] { return program() == "Korvane A" && preview() == "Korvane B"; }, 5s));

    // Korvane's connection goes through a relay that moves Preview just before the cut goes on.
    RequestRelay relay(obs.port());
    obsws::ConnectOptions options;
    // Only this connection uses the relay's port; the other clients talk to OBS directly and don't
    // trigger the hook.
    options.port = static_cast<std::uint16_t>(relay.port());
    options.password = obs.password();
    // Without subscriptions, no OBS event tells this connection that Preview moved.
    options.event_subscriptions = obsws::subscription::none;
    auto korvane = connect_handle_to(options);
    // Starts false, so a hook that never ran fails the check below too.
    std::atomic<bool> moved{false};
    relay.before_next_cut([&] {
        ObsTestClient operator_in_obs(obs.port(), obs.password());
        operator_in_obs.call("SetCurrentPreviewScene", {{"sceneName", "Operator's own"}});
        // Waits until OBS reports the new Preview, so the cut meets a move that has taken effect.
        moved = eventually(
            [&] {
                return operator_in_obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"] == "Operator's own";
            },
            5s);
    });
    korvane.handle->take({.show = {items[0]}, .hide = {items[1]}, .order = {items[0], items[1]}}, {}, std::nullopt,
                         std::nullopt);
    auto events = korvane.settle();
    EXPECT_TRUE(moved) << "OBS never showed the moved Preview";
    EXPECT_TRUE(problems(events).empty()) << problems(events).front();
    EXPECT_TRUE(eventually([&] { return program() == "Korvane B"; }, 5s)) << "Program is " << program();
    EXPECT_TRUE(korvane.handle->program_is_b());
    // The item was created disabled, so true here is the take's doing.
    EXPECT_TRUE(client.call("GetSceneItemEnabled", {{"sceneName", "Korvane B"}, {"sceneItemId", items[0]}})["sceneItemEnabled"]);

    // Studio mode ends and Program goes back first, so the scenes removed below are no longer on
    // air.
    client.call("SetStudioModeEnabled", {{"studioModeEnabled", false}});
    client.call("SetCurrentProgramScene", {{"sceneName", original}});
    for (const char* name : {"Take red", "Take blue"}) {
        client.call("RemoveInput", {{"inputName", name}});
        EXPECT_TRUE(eventually([&] { return !input_listed(name); }, 10s)) << name;
    }
    for (const char* scene : {"Korvane A", "Korvane B", "Operator's own"}) {
        // An earlier test may have left one of these on Program; it was there before, so it stays.
        if (scene == original) continue;
        client.request("RemoveScene", {{"sceneName", scene}});
        EXPECT_TRUE(eventually([&] { return !scene_listed(scene); }, 10s)) << scene;
    }
}

}  // namespace
