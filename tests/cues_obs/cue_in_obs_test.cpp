// Opening a cue against the real OBS: the Preview scene shows the cue's picture and the Program
// scene's items stay exactly as they were.
#include "app/cues/cue_desk.h"
#include "app/show/show_model.h"
#include "app/staging/scenario.h"
#include "app/staging/scenario_obs.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/staging_obs_link.h"
#include "app/staging/staging_desk.h"
#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "platform/files.h"
#include "support/build_paths.h"
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The staging desk needs its hooks before the cue desk exists, and the cue desk needs the staging
// desk. The cues pointer is therefore filled in afterwards, and must be set before the first step
// runs.
class CueHooksInObs : public app::CueAnsweringHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool) override { statuses.push_back(text); }
};

TEST(CueInObs, OpeningACueLeavesTheProgramSceneAsItWas) {
    auto& instance = test_support::ObsInstance::shared();
    // A connection of its own asks OBS what the scenes hold, so the checks do not rest on what the
    // app's handle or the model believes.
    test_support::ObsTestClient inspect(instance.port(), instance.password());
    obsws::ConnectOptions options;
    options.port = static_cast<std::uint16_t>(instance.port());
    options.password = instance.password();
    auto connected = test_support::connect_handle_to(options);
    auto& handle = connected.handle;
    auto& channel = connected.events;

    auto text = files::read_text(test_support::test_data_dir() + "/scenarios/cues_swap.json");
    ASSERT_TRUE(text);
    const auto script = nlohmann::json::parse(*text);
    app::SilentShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model(shot_obs, services);
    auto rows = app::scenario_rows(script["rows"]);
    ASSERT_TRUE(rows) << rows.error();
    // The rows go in first, then the groups and rundowns are added to that model, and OBS is
    // prepared last from the filled model.
    model.set_layers(std::move(*rows));
    ASSERT_TRUE(app::add_scenario_groups(model, script["groups"]));
    ASSERT_TRUE(app::add_scenario_rundowns(model, script["rundowns"]));
    auto ready = app::prepare_scenario_obs(*handle, model, script["transition"]);
    ASSERT_TRUE(ready) << ready.error();

    auto port = app::staging_obs_on_handle(*handle);
    CueHooksInObs hooks;
    // The desk reads its time from this variable through the lambda, and the scenario context
    // points to the same variable, so a step that moves it moves the desk's time.
    app::StagingClock::time_point clock = app::StagingClock::now();
    app::StagingDesk desk(model, *port, hooks, [&] { return clock; });
    app::set_scenario_transition(desk, script["transition"]);
    app::ScenarioCueHooks cue_hooks;
    app::CueDesk cues(model, desk, *port, cue_hooks);
    hooks.cues = &cues;

    app::ScenarioContext context;
    // The context holds plain pointers to this test's locals, so they all have to outlive the last
    // step.
    context.model = &model;
    context.desk = &desk;
    context.cues = &cues;
    context.cue_hooks = &cue_hooks;
    context.events = channel.get();
    context.clock = &clock;
    // Waits up to 60 seconds for the scene jobs to finish. The raw pointer does not take
    // ownership; the handle stays with the connection.
    context.run_obs = [h = handle.get()] { ASSERT_TRUE(app::wait_for_scene_jobs(*h, std::chrono::seconds(60))); };
    // An ASSERT inside a lambda leaves only the lambda. That is why each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE, which stops the test itself.
    auto step = [&](const nlohmann::json& s) {
        auto ran = app::run_scenario_step(context, s);
        ASSERT_TRUE(ran) << ran.error();
    };
    auto item_list = [&](bool program) {
        // Picks the scene by its present role. With B on Program, asking for Program gives true ==
        // true, so B, and asking for Preview gives true == false, so A. With A on Program both
        // answers turn round. It is worked out at each call because the roles can change.
        const bool b = handle->program_is_b() == program;
        return inspect.call("GetSceneItemList", {{"sceneName", b ? "Korvane B" : "Korvane A"}})["sceneItems"];
    };

    // "Logo" on air, then the cue opened: Program's items do not change at all.
    ASSERT_NO_FATAL_FAILURE(step(R"({"stage": [3, 0]})"_json));
    ASSERT_NO_FATAL_FAILURE(step(R"({"take": true})"_json));
    ASSERT_NO_FATAL_FAILURE(step(R"({"frame": true})"_json));
    const auto program_before = item_list(true);
    // Exactly one item is visible before the cue opens, so the comparison that follows cannot pass
    // on an empty or wholly hidden scene.
    ASSERT_EQ(std::count_if(program_before.begin(), program_before.end(),
                            [](const nlohmann::json& item) { return item["sceneItemEnabled"].get<bool>(); }),
              1);
    ASSERT_NO_FATAL_FAILURE(step(R"({"open_cue": "Intro"})"_json));
    // The whole JSON lists are compared, so a changed order, id or position fails as well as a
    // changed visibility.
    EXPECT_EQ(item_list(true), program_before);
    EXPECT_EQ(model.program().rows[3], model.layers[3].shots[0].id);

    // Preview shows exactly the cue's two boxes.
    std::vector<std::string> shown;
    // Items that are switched off remain in the scene's list, so only the enabled ones count as
    // shown.
    for (const auto& item : item_list(false))
        if (item["sceneItemEnabled"].get<bool>()) shown.push_back(item["sourceName"].get<std::string>());
    // Both lists are sorted because only which inputs are visible matters here, not their order in
    // the scene.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> want{model.layers[1].shots[0].input_name, model.layers[2].shots[0].input_name};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(shown, want);
    EXPECT_EQ(app::cue_line(cues), "cues: preview=Intro program=- build=- next=-");
}

}  // namespace
