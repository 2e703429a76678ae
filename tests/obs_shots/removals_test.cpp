// Shots removed one after another reach a real OBS together: the removals join one scene job while
// no other job comes between, in the order they were asked, and OBS keeps none of their inputs or
// items. A whole show's removals take every item out before any input.
#include "shots_fixture.h"

#include "obs/scene_job.h"
#include "obs/shots/shot_batch.h"
#include "obs/shots/shot_jobs.h"
#include "obs/wake_signal.h"
#include "obsws/request_tap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using shots_test::ShotsInObs;

TEST_F(ShotsInObs, ShotsRemovedOneAfterAnotherShareAJobTillAnotherJobComesBetween) {
    const auto shots = made_colour_shots("Gone", 4, 0x90);
    ASSERT_EQ(shots.size(), 4u);
    // A job holds the queue, as one running does: no removal starts before the next is asked.
    auto release = std::make_shared<std::atomic<bool>>(false);
    obs_handle->queue_scene_job({[release]() -> boost::asio::awaitable<void> {
        while (!release->load()) co_await obs::sleep_for(10ms);
    }});
    const auto& jobs = *obs_handle->scene_job_count();
    const auto queued = jobs.queued.load();
    obs::ShotRemovals removals;
    auto remove = [&](const obs::ObsShot& shot) {
        removals.remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b);
    };
    remove(shots[0]);
    remove(shots[1]);
    EXPECT_EQ(jobs.queued.load() - queued, 1u) << "two removals in a row share a job";
    // The last shot is shown first: its removal, and the one before it, come after that.
    obs_handle->show_scene_item(false, *shots[3].item_a);
    remove(shots[2]);
    remove(shots[3]);
    EXPECT_EQ(jobs.queued.load() - queued, 3u) << "the removals after the other job share one of their own";
    release->store(true);
    const auto reports = settle();
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    for (const auto& shot : shots) {
        EXPECT_FALSE(input_exists(shot.input_name)) << shot.name;
        EXPECT_EQ(items_of("Korvane A", shot.input_name), 0) << shot.name;
        EXPECT_EQ(items_of("Korvane B", shot.input_name), 0) << shot.name;
    }
}

// A show emptied (as opening another empties it): more shots than one request batch holds go in
// one job, every item before any input, since each input OBS removes among items still in its
// scenes costs its interface a pass over them. An input already gone counts as removed, wherever
// its request falls among the batches.
TEST_F(ShotsInObs, AShowsShotsRemovedTogetherLeaveAllTheirItemsBeforeAnyInput) {
    std::vector<obs::ObsShot> shots;
    for (int i = 0; i < 150; ++i) {
        auto shot = shot_of(show::SourceType::Image, "Row box " + std::to_string(i), static_cast<std::uint8_t>(i));
        shot.id[2] = 0xc4;
        shot.image_mode = show::ImageMode::SolidColor;
        shots.push_back(std::move(shot));
    }
    obs::create_shots(*obs_handle, shots);
    std::map<obs::ShotId, obs::ui_event::ShotCreated> made;
    for (const auto& created : settle().created) made.emplace(created.shot, created);
    ASSERT_EQ(made.size(), shots.size());
    // Its input went from OBS behind the show's back, its items with it.
    const auto& gone = shots[140];
    inspect->call("RemoveInput", {{"inputName", gone.input_name}});

    std::mutex lock;
    std::vector<std::string> asked;
    obsws::set_request_tap([&](const std::string& type, const nlohmann::json&) {
        std::lock_guard guard(lock);
        if (type == "RemoveSceneItem" || type == "RemoveInput") asked.push_back(type);
    });
    const auto& jobs = *obs_handle->scene_job_count();
    const auto queued = jobs.queued.load();
    // As the App empties a show: one run, whose job may start while the run is being asked.
    obs::ShotRemovals removals;
    removals.begin_run();
    for (const auto& shot : shots) {
        const auto& items = made.at(shot.id);
        removals.remove_shot(*obs_handle, shot.input_name, items.item_a, items.item_b);
    }
    removals.end_run();
    EXPECT_EQ(jobs.queued.load() - queued, 1u) << "the show's removals share a job";
    const auto reports = settle();
    obsws::set_request_tap({});

    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    ASSERT_EQ(asked.size(), shots.size() * 3);
    const auto first_input = std::find(asked.begin(), asked.end(), "RemoveInput");
    EXPECT_EQ(first_input - asked.begin(), static_cast<std::ptrdiff_t>(shots.size() * 2));
    EXPECT_EQ(std::count(first_input, asked.end(), "RemoveSceneItem"), 0) << "an item removed after an input";
    for (const auto& shot : shots) {
        EXPECT_FALSE(input_exists(shot.input_name)) << shot.name;
        EXPECT_EQ(items_of("Korvane A", shot.input_name), 0) << shot.name;
        EXPECT_EQ(items_of("Korvane B", shot.input_name), 0) << shot.name;
    }
}

}  // namespace
