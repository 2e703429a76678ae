// Emptying the show (as opening another does) takes its shots out of OBS: every input, one that two
// of its shots shared too, sent together in one scene job; a new show keeps the input a shot kept
// for every show still shows.
#include "app_on_obs.h"

#include "app/show/edited_copies.h"
#include "app/show/show_model.h"
#include "app/show_files/show_file_desk.h"
#include "obs/scene_job.h"
#include "obs/wake_signal.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

using namespace app_obs_test;

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class ShowEmptyingOnObs : public AppOnObs {
protected:
    // A copy of the shot that shows the same input, as two shots of one camera do, made in OBS.
    app::ShotId share_input_of(const app::ShotId& id) {
        auto copy = show().copy_shot(*show().shot_by_id(id));
        copy.input_name = show().shot_by_id(id)->input_name;
        copy.shares_input = true;
        app::edit_shot_copy(show(), id, [](app::Shot& shot) { shot.shares_input = true; });
        show().obs().create_shot(show().shot_for_obs(copy), std::nullopt);
        const auto copy_id = copy.id;
        show().add_shot(0, std::move(copy));
        EXPECT_TRUE(frames_until([&] { return show().shot_by_id(copy_id)->item_a.has_value(); }))
            << "OBS never reported the copy made";
        return copy_id;
    }

    // The scene jobs wait until the flag is set, as behind a job that runs long.
    std::shared_ptr<std::atomic<bool>> hold_scene_jobs() {
        auto release = std::make_shared<std::atomic<bool>>(false);
        obs->handle()->queue_scene_job({[release]() -> boost::asio::awaitable<void> {
            while (!release->load()) co_await obs::sleep_for(10ms);
        }});
        return release;
    }

    // What OBS holds of these inputs: each one it lists, and each of their items in the show scenes.
    static std::vector<std::string> in_obs(const std::vector<std::string>& inputs) {
        std::vector<std::string> found;
        const auto listed = inspect->call("GetInputList");
        for (const auto& input : listed["inputs"])
            if (holds(inputs, input["inputName"].get<std::string>())) found.push_back(input["inputName"].get<std::string>());
        for (const char* scene : {"Korvane A", "Korvane B"})
            for (auto& [id, source, shown] : AppOnObs::scene(scene))
                if (holds(inputs, source)) found.push_back(fmt::format("{} #{} in {}", source, id, scene));
        return found;
    }

    std::vector<std::string> removal_errors() const {
        std::vector<std::string> found;
        for (const auto& error : obs->errors)
            if (error.starts_with("remove")) found.push_back(error);
        return found;
    }
};

TEST_F(ShowEmptyingOnObs, EmptyingTheShowTakesEveryInputOutOfObsInOneJob) {
    const auto red = commit_colour("Red", {255, 0, 0});
    const auto green = commit_colour("Green", {0, 255, 0});
    share_input_of(red);
    const std::vector<std::string> inputs = {show().shot_by_id(red)->input_name, show().shot_by_id(green)->input_name};
    ASSERT_EQ(in_obs(inputs).size(), 2u + 6u) << "both inputs, Red's twice in each scene: " << fmt::format("{}", fmt::join(in_obs(inputs), ", "));

    auto release = hold_scene_jobs();
    const auto& jobs = *obs->handle()->scene_job_count();
    const auto queued = jobs.queued.load();
    app->show_file_desk().clear_show();
    EXPECT_EQ(jobs.queued.load() - queued, 1u) << "the show's removals go to OBS together";
    release->store(true);
    std::vector<std::string> left;
    EXPECT_TRUE(frames_until([&] {
        left = in_obs(inputs);
        return left.empty();
    })) << "OBS still holds " << fmt::format("{}", fmt::join(left, ", "));
    EXPECT_EQ(removal_errors(), std::vector<std::string>{});
}

TEST_F(ShowEmptyingOnObs, ANewShowKeepsTheInputAShotKeptForEveryShowStillShows) {
    const auto red = commit_colour("Red", {255, 0, 0});
    const auto copy = share_input_of(red);
    app::edit_shot_copy(show(), red, [](app::Shot& shot) { shot.recurring = true; });
    const auto kept = *show().shot_by_id(red);
    const auto gone = *show().shot_by_id(copy);
    app->show_file_desk().new_show();
    const auto item = [](const app::Shot& shot, const char* scene) {
        const auto id = scene == std::string("Korvane A") ? *shot.item_a : *shot.item_b;
        return fmt::format("{} #{} in {}", shot.input_name, id, scene);
    };
    const std::vector<std::string> expected = {kept.input_name, item(kept, "Korvane A"), item(kept, "Korvane B")};
    std::vector<std::string> held;
    EXPECT_TRUE(frames_until([&] {
        held = in_obs({kept.input_name});
        return obs->handle()->scene_job_count()->idle() && held == expected;
    })) << "OBS holds " << fmt::format("{}", fmt::join(held, ", ")) << "; the copy's items were "
        << item(gone, "Korvane A") << " and " << item(gone, "Korvane B");
    EXPECT_EQ(removal_errors(), std::vector<std::string>{});
}

}  // namespace
