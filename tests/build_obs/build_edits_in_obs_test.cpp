// Build's rows-panel edits against the real OBS: with a group and a picture on air, every edit
// of the rows panel (selecting, renaming, colours, groups, rows taken out of Preview, parts
// dropped, a delete that asks first) leaves OBS's Program scene exactly as it was.
#include "app/build/build_desk.h"
#include "app/build/build_scenario.h"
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

#include <algorithm>
#include <chrono>

namespace {

class StatusHooks : public app::StagingHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool) override { statuses.push_back(text); }
};

// Keeps each status text from Build in order. The test searches them at the end for the reason a
// group delete was refused.
class BuildStatusHooks : public app::BuildHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text) override { statuses.push_back(text); }
};

// Takes a group and a picture to Program, records what OBS has there, then runs a chain of edits
// and compares after each one. The reading goes through a second client, so an edit that wrongly
// reached OBS shows up even if the model looks right.
TEST(BuildEditsInObs, RowsPanelEditsLeaveProgramAsItWas) {
    auto& instance = test_support::ObsInstance::shared();
    test_support::ObsTestClient inspect(instance.port(), instance.password());
    obsws::ConnectOptions options;
    options.port = static_cast<std::uint16_t>(instance.port());
    options.password = instance.password();
    auto connected = test_support::connect_handle_to(options);
    auto& handle = connected.handle;

    auto text = files::read_text(test_support::test_data_dir() + "/scenarios/panel_group.json");
    ASSERT_TRUE(text);
    const auto script = nlohmann::json::parse(*text);
    app::SilentShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model(shot_obs, services);
    auto rows = app::scenario_rows(script["rows"]);
    ASSERT_TRUE(rows) << rows.error();
    model.set_layers(std::move(*rows));
    ASSERT_TRUE(app::add_scenario_groups(model, script["groups"]));
    auto ready = app::prepare_scenario_obs(*handle, model, script["transition"]);
    ASSERT_TRUE(ready) << ready.error();

    auto port = app::staging_obs_on_handle(*handle);
    StatusHooks hooks;
    app::StagingClock::time_point clock = app::StagingClock::now();
    app::StagingDesk desk(model, *port, hooks, [&] { return clock; });
    app::set_scenario_transition(desk, script["transition"]);
    BuildStatusHooks build_hooks;
    app::BuildDesk build(model, desk, build_hooks);

    app::ScenarioContext context;
    context.model = &model;
    context.desk = &desk;
    context.build = &build;
    context.events = connected.events.get();
    context.clock = &clock;
    context.run_obs = [h = handle.get()] { ASSERT_TRUE(app::wait_for_scene_jobs(*h, std::chrono::seconds(60))); };
    // Runs one step and then waits for the scene jobs it queued. Without that wait, the scene
    // could be read before a change arrived, and a harmful edit would look harmless or be blamed
    // on a later step.
    auto step = [&](const std::string& s) {
        auto ran = app::run_scenario_step(context, nlohmann::json::parse(s));
        ASSERT_TRUE(ran) << s << ": " << ran.error();
        context.run_obs();
    };
    // Program can be in either of two scenes, so the handle is asked at each call which one holds
    // it. A name kept from an earlier call could point at the scene that is now Preview.
    auto program_items = [&] {
        const bool b = handle->program_is_b();
        return inspect.call("GetSceneItemList", {{"sceneName", b ? "Korvane B" : "Korvane A"}})["sceneItems"];
    };

    // The group "Panel" and the "Logo" on air.
    ASSERT_NO_FATAL_FAILURE(step(R"({"stage_group": "Panel"})"));
    ASSERT_NO_FATAL_FAILURE(step(R"({"stage": [3, 0]})"));
    ASSERT_NO_FATAL_FAILURE(step(R"({"take": true})"));
    ASSERT_NO_FATAL_FAILURE(step(R"({"frame": true})"));
    const auto on_air = program_items();
    // Makes sure there is something on air to protect: three visible items. Two empty lists would
    // also compare equal and make the checks below worthless.
    ASSERT_EQ(std::count_if(on_air.begin(), on_air.end(),
                            [](const nlohmann::json& item) { return item["sceneItemEnabled"].get<bool>(); }),
              3)
        << on_air.dump();
    // A copy, taken before the edits. A reference would follow the model and compare equal to
    // itself.
    const auto program_rows = model.program().rows;

    // The edits run on one show without a reset, so each starts from what the earlier ones left
    // and their order is part of the test. For example, the group row 1 is unstaged, staged again
    // and only then dropped from the group.
    for (const char* edit : {
             R"({"rows": {"select_shot": [3, 1]}})",
             R"({"rows": {"toggle_in_selection": [3, 0]}})",
             R"({"rows": {"rename_layer": [3, "Desk"]}})",
             R"({"rows": {"rename_layer": [0, "Presenter"]}})",
             R"({"rows": {"set_layer_color": [3, [200, 10, 10]]}})",
             R"({"rows": {"raise_layer": 2}})",
             R"({"rows": {"add_to_row": 3}})",
             R"({"rows": {"stage_shot": [3, 1]}})",
             R"({"rows": {"unstage_preview_row": 3}})",
             R"({"rows": {"unstage_group_row": 1}})",
             R"({"rows": {"stage_group_row": 1}})",
             R"({"rows": {"drop_row_from_group": 1}})",
             R"({"rows": {"delete_layer": 3}})",
             R"({"rows": {"group_action": {"delete_group": "Panel"}}})",
             R"({"rows": {"group_action": {"save_group": true}}})",
             R"({"add_part": "Camera"})",
         }) {
        // The frame after the edit gives the desks a chance to act on it, so a change that is only
        // sent with the next frame is caught as well.
        ASSERT_NO_FATAL_FAILURE(step(edit));
        ASSERT_NO_FATAL_FAILURE(step(R"({"frame": true})"));
        // Compares the complete item list as JSON, so a change in order, visibility or position
        // fails as much as a missing item. The edit's text names the culprit.
        EXPECT_EQ(program_items(), on_air) << edit;
        // Rows that ADD makes come on top, empty on Program.
        ASSERT_GE(model.program().rows.size(), program_rows.size()) << edit;
        // std::equal reads as many rows from the model as the saved list has, so the size check
        // above must come first and must be fatal.
        EXPECT_TRUE(std::equal(program_rows.begin(), program_rows.end(), model.program().rows.begin())) << edit;
    }
    // What was refused said why, and the delete of a row on air waits for its confirmation.
    EXPECT_EQ(build.state().pending_layer_delete, 3u);
    EXPECT_GT(model.layers.size(), script["rows"].size()) << "ADD Camera made its custom part row";
    // Searched for and not compared by position, because other edits may report a status too.
    EXPECT_NE(std::find(build_hooks.statuses.begin(), build_hooks.statuses.end(),
                        "\"Panel\" is on air. Take another group first, then delete it."),
              build_hooks.statuses.end());
}

}  // namespace
