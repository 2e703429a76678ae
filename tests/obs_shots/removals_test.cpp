// Shots removed one after another reach a real OBS together: the removals join one scene job while
// no other job comes between, in the order they were asked, and OBS keeps none of their inputs or
// items.
#include "shots_fixture.h"

#include "obs/scene_job.h"
#include "obs/shots/shot_jobs.h"
#include "obs/wake_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using shots_test::ShotsInObs;

TEST_F(ShotsInObs, ShotsRemovedOneAfterAnotherShareAJobTillAnotherJobComesBetween) {
    std::vector<obs::ObsShot> shots;
    for (std::uint8_t i = 0; i < 4; ++i) {
        auto shot = shot_of(show::SourceType::Image, "Gone " + std::to_string(i + 1), static_cast<std::uint8_t>(0x90 + i));
        shot.image_mode = show::ImageMode::SolidColor;
        create(shot);
        ASSERT_TRUE(shot.item_a && shot.item_b) << shot.name;
        shots.push_back(shot);
    }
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

}  // namespace
