/*
 * Runs scripted shows against the desks and checks where they end: the rows in the model, what OBS
 * was asked to do and the lines the run printed. Two scripts come from the test data through
 * run_file, which loads the rows before running the steps. The last is written inline so that it
 * can fail halfway.
 */
#include "app/staging/scenario.h"
#include "platform/files.h"
#include "scenario_fixture.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

using ScenarioTest = ScenarioFixture;

TEST_F(ScenarioTest, TheThreeRowScenarioEndsWithItsLastPictureOnAir) {
    // An ASSERT inside run_file only leaves run_file. The wrapper makes the test stop as well,
    // before it reads rows that were never loaded.
    ASSERT_NO_FATAL_FAILURE(run_file("three_rows.json"));

    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{id(0, 0), id(1, 1), id(2, 1)}));
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(3)));
    // Background below the title, the operator's camera row on top.
    EXPECT_EQ(obs.shown(program_side()), (std::vector<app::ObsItemId>{*model.layers[2].shots[1].item_b,
                                                                       *model.layers[0].shots[0].item_b,
                                                                       *model.layers[1].shots[1].item_b}));
    EXPECT_NE(std::find(obs.log.begin(), obs.log.end(),
                        "A scene change sent during a TAKE was dropped: the TAKE came first."),
              obs.log.end());
    EXPECT_NE(std::find(printed.begin(), printed.end(),
                        "  status: The last TAKE is still in its transition: TAKE again once it has ended."),
              printed.end());
}

TEST_F(ScenarioTest, TheLevelsScenarioFadesTheSongOutAndEndsInStandby) {
    ASSERT_NO_FATAL_FAILURE(run_file("levels.json"));

    const auto& theme = model.layers[1].shots[0].input_name;
    const auto& opener = model.layers[0].shots[0].input_name;
    // A level in dB is a factor of 10^(dB/20): -12 dB is 0.251 and -6 dB is 0.501. Times the
    // opener's own 0.8 that gives 0.201 and 0.401.
    const std::vector<std::string> volumes = {
        "SetInputVolume " + opener + " 0.201",  // in Preview: 0.8 at -12 dB
        "SetInputVolume " + theme + " 0.501",   // played on Program at -6 dB
        "SetInputVolume " + opener + " 0.401",  // taken: 0.8 at -6 dB
    };
    // Each search starts where the last one ended, so the three volumes must appear in this order.
    // Other requests may lie between them.
    auto at = obs.requests.begin();
    for (const auto& want : volumes) {
        at = std::find(at, obs.requests.end(), want);
        EXPECT_NE(at, obs.requests.end()) << want;
    }
    EXPECT_NE(std::find(obs.requests.begin(), obs.requests.end(), "TriggerMediaInputAction " + theme + " STOP"),
              obs.requests.end());
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>(2)));
    EXPECT_NE(std::find(printed.begin(), printed.end(),
                        "  status: Cleared to standby — 0 taken off air, 0 emptied out of Preview. Nothing was deleted."),
              printed.end());
}

TEST_F(ScenarioTest, ABadStepStopsTheScenarioWithItsReason) {
    const auto script = nlohmann::json::parse(R"({"rows": [{"shots": ["A"]}],
        "steps": [{"stage": [0, 3]}, {"take": true}]})");
    load(script);
    auto c = context();
    auto ran = app::run_scenario(c, script, [this](const std::string& line) { printed.push_back(line); });
    ASSERT_FALSE(ran);
    // Steps are counted from 1, rows and shots from 0: [0, 3] asks for a fourth shot on a row that
    // has one.
    EXPECT_EQ(ran.error(), "step 1: no shot at [0, 3]");
    // The TAKE after the bad step was not run.
    EXPECT_EQ(desk.take_state().take_count, 0u);

    // An unknown kind or role fails the whole list of rows.
    EXPECT_FALSE(app::scenario_rows(nlohmann::json::parse(R"([{"shots": [{"name": "X", "kind": "Hologram"}]}])")));
    EXPECT_FALSE(app::scenario_rows(nlohmann::json::parse(R"([{"role": "Guest 9"}])")));
}

}  // namespace
