// Restacks asked one after another while they wait their turn run once, in the latest order:
// each reads both scenes whole, and a show opened asks for one after every batch of its shots.
// One asked after another job keeps its own place behind that job.
#include "shots_fixture.h"

#include "obs/scene_job.h"
#include "obs/scene_plan.h"
#include "obs/wake_signal.h"
#include "obsws/request_tap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using shots_test::ShotsInObs;

TEST_F(ShotsInObs, RestacksAskedWhileTheyWaitRunOnceInTheLatestOrder) {
    const auto shots = made_colour_shots("Stacked", 3, 0xa0);
    ASSERT_EQ(shots.size(), 3u);
    auto order = [&](std::initializer_list<int> picks, bool side_b) {
        std::vector<obs::ItemId> items;
        for (int pick : picks) items.push_back(side_b ? *shots[pick].item_b : *shots[pick].item_a);
        return items;
    };
    // The shots' items in a scene as OBS stacks them, bottom first.
    auto stacked = [&](const char* scene, bool side_b) {
        std::vector<obs::ItemId> ours;
        for (auto item : obs::stack_of_item_list(inspect->call("GetSceneItemList", {{"sceneName", scene}})))
            for (const auto& shot : shots)
                if (item == (side_b ? *shot.item_b : *shot.item_a)) ours.push_back(item);
        return ours;
    };

    std::mutex lock;
    int scene_reads = 0;
    obsws::set_request_tap([&](const std::string& type, const nlohmann::json&) {
        std::lock_guard guard(lock);
        scene_reads += type == "GetSceneItemList";
    });
    // A job holds the queue, as a show's shot batches do while the staging asks for restacks.
    auto release = std::make_shared<std::atomic<bool>>(false);
    obs_handle->queue_scene_job({[release]() -> boost::asio::awaitable<void> {
        while (!release->load()) co_await obs::sleep_for(10ms);
    }});
    const auto& jobs = *obs_handle->scene_job_count();
    const auto queued = jobs.queued.load();
    obs_handle->restack_scene(false, order({0, 1, 2}, false), true, order({0, 1, 2}, true));
    obs_handle->restack_scene(false, order({1, 2, 0}, false), true, order({2, 0, 1}, true));
    obs_handle->restack_scene(false, order({2, 1, 0}, false), true, order({1, 0, 2}, true));
    EXPECT_EQ(jobs.queued.load() - queued, 1u) << "restacks in a row share one job";
    release->store(true);
    auto reports = settle();
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(scene_reads, 2) << "one restack read each scene once";
    }
    EXPECT_EQ(stacked("Korvane A", false), order({2, 1, 0}, false));
    EXPECT_EQ(stacked("Korvane B", true), order({1, 0, 2}, true));

    // Another job between two restacks: the second runs after it, in its own job.
    release->store(false);
    obs_handle->queue_scene_job({[release]() -> boost::asio::awaitable<void> {
        while (!release->load()) co_await obs::sleep_for(10ms);
    }});
    const auto before = jobs.queued.load();
    obs_handle->restack_scene(false, order({0, 2, 1}, false), true, order({0, 2, 1}, true));
    obs_handle->hide_scene_item(false, *shots[0].item_a);
    obs_handle->restack_scene(false, order({1, 0, 2}, false), true, order({2, 1, 0}, true));
    EXPECT_EQ(jobs.queued.load() - before, 3u);
    release->store(true);
    reports = settle();
    obsws::set_request_tap({});
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    EXPECT_EQ(stacked("Korvane A", false), order({1, 0, 2}, false));
    EXPECT_EQ(stacked("Korvane B", true), order({2, 1, 0}, true));
}

}  // namespace
