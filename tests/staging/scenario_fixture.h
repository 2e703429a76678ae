#pragma once
// Scripted shows of the test data run against the staging and cue desks of the fixture; what
// the run prints is kept.
#include "app/staging/scenario.h"
#include "fixture.h"
#include "platform/files.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace staging_test {

class ScenarioFixture : public StagingFixture {
protected:
    std::vector<std::string> printed;

    app::ScenarioContext context() {
        app::ScenarioContext c;
        c.model = &model;
        c.desk = &desk;
        c.cues = &cues;
        c.cue_hooks = &cue_hooks;
        c.events = channel.get();
        c.clock = &clock;
        c.run_obs = [this] { obs.run_queue(); };
        c.take_statuses = [this] { return std::exchange(hooks.statuses, {}); };
        return c;
    }
    // The script's rows, groups, rundowns and transition.
    void load(const nlohmann::json& script) {
        auto rows = app::scenario_rows(script["rows"]);
        ASSERT_TRUE(rows) << rows.error();
        model.set_layers(std::move(*rows));
        obs.hold_items_of(model);
        ASSERT_TRUE(app::add_scenario_groups(model, script.value("groups", nlohmann::json::array())));
        auto rundowns = app::add_scenario_rundowns(model, script.value("rundowns", nlohmann::json::array()));
        ASSERT_TRUE(rundowns) << rundowns.error();
        if (script.contains("transition")) app::set_scenario_transition(desk, script["transition"]);
    }
    nlohmann::json script_file(const std::string& name) {
        auto text = files::read_text(test_support::test_data_dir() + "/scenarios/" + name);
        EXPECT_TRUE(text) << name;
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }
    // Loads a scenario of the test data and runs every step of it.
    void run_file(const std::string& name) {
        const auto script = script_file(name);
        ASSERT_NO_FATAL_FAILURE(load(script));
        auto c = context();
        ASSERT_TRUE(app::run_scenario(c, script, [this](const std::string& line) { printed.push_back(line); }));
    }
};

}  // namespace staging_test
