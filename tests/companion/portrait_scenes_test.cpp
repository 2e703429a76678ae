// The portrait twins of the show scenes, built from plans inside Debian's real OBS with the
// companion plugin: created when missing, items at their planned boxes and crops, sources that
// don't exist yet left for a retry, items a newer plan drops removed.
#include "obs_log.h"

#include "obs/portrait_scenes.h"
#include "obs/ui_event.h"
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <cmath>

using json = nlohmann::json;

namespace {

json portrait_items(test_support::ObsTestClient& inspect, bool side) {
    return inspect.call("GetSceneItemList", {{"sceneName", obs::portrait_scene(side)}})["sceneItems"];
}

const json* item_of(const json& items, const std::string& source) {
    for (const auto& item : items)
        if (item.value("sourceName", "") == source) return &item;
    return nullptr;
}

std::optional<obs::ui_event::PortraitScenesSynced> synced(test_support::ConnectedHandle& connected) {
    for (auto& event : connected.settle())
        if (auto* done = std::get_if<obs::ui_event::PortraitScenesSynced>(&event)) return *done;
    return std::nullopt;
}

}  // namespace

TEST(PortraitScenesInObs, PlannedItemsSitAtTheirBoxesAndCropsAndMissingSourcesWaitForARetry) {
    auto& instance = test_support::ObsInstance::shared_with_companion();
    test_support::ObsTestClient inspect(instance.port(), instance.password());
    auto connected = test_support::connect_handle(instance, inspect);
    inspect.request("RemoveScene", {{"sceneName", obs::portrait_scene(false)}});
    for (const char* name : {"portrait wide", "portrait cut"}) {
        inspect.request("RemoveInput", {{"inputName", name}});
        inspect.call("CreateInput", {{"sceneName", "Korvane A"},
                                     {"inputName", name},
                                     {"inputKind", "color_source_v3"},
                                     {"inputSettings", {{"width", 1920}, {"height", 1080}, {"color", 4278190335u}}},
                                     {"sceneItemEnabled", false}});
    }

    obs::PortraitPlan plan{
        {"portrait wide", std::nullopt, std::nullopt, {0, 0, 1080, 607.5f}, {0, 0, 1, 1}},
        {"portrait cut", std::nullopt, std::nullopt, {100, 700, 540, 607.5f}, {0.25f, 0, 0.75f, 1}},
        {"portrait nowhere", std::nullopt, std::nullopt, {0, 1400, 1080, 500}, {0, 0, 1, 1}},
    };
    obs::sync_portrait_scenes(*connected.handle, false, plan, 1);
    auto first = synced(connected);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->side);
    EXPECT_EQ(first->build, 1u) << "the answer names the build it answers";
    EXPECT_TRUE(first->retry) << "a source OBS doesn't have is left for the next plan";

    auto items = portrait_items(inspect, false);
    EXPECT_EQ(item_of(items, "portrait nowhere"), nullptr);
    struct Expect {
        const char* source;
        double x, y, w, h;
        int crop_left, crop_right;
    };
    for (const auto& e : {Expect{"portrait wide", 0, 0, 1080, 607.5, 0, 0},
                          Expect{"portrait cut", 100, 700, 540, 607.5, 480, 480}}) {
        SCOPED_TRACE(e.source);
        const json* item = item_of(items, e.source);
        ASSERT_NE(item, nullptr) << items.dump();
        EXPECT_TRUE(item->value("sceneItemEnabled", false));
        const auto t = inspect.call("GetSceneItemTransform", {{"sceneName", obs::portrait_scene(false)},
                                                              {"sceneItemId", (*item)["sceneItemId"]}})["sceneItemTransform"];
        EXPECT_NEAR(t["positionX"].get<double>(), e.x, 1);
        EXPECT_NEAR(t["positionY"].get<double>(), e.y, 1);
        // A picture stretched to its box reports the box as its bounds; OBS's "width" is the
        // source's own width times the scale then.
        const bool bounded = t.value("boundsType", "OBS_BOUNDS_NONE") != "OBS_BOUNDS_NONE";
        EXPECT_NEAR(t[bounded ? "boundsWidth" : "width"].get<double>(), e.w, 1);
        EXPECT_NEAR(t[bounded ? "boundsHeight" : "height"].get<double>(), e.h, 1);
        EXPECT_EQ(t["cropLeft"].get<int>(), e.crop_left);
        EXPECT_EQ(t["cropRight"].get<int>(), e.crop_right);
    }
    // Bottom first, in plan order.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].value("sourceName", ""), "portrait wide");

    // A plan without the cut picture takes its item out of the scene.
    plan.erase(plan.begin() + 1, plan.end());
    obs::sync_portrait_scenes(*connected.handle, false, plan, 2);
    auto second = synced(connected);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->build, 2u);
    EXPECT_FALSE(second->retry);
    items = portrait_items(inspect, false);
    EXPECT_NE(item_of(items, "portrait wide"), nullptr);
    EXPECT_EQ(item_of(items, "portrait cut"), nullptr);
}
