// Opening cues, Swap, standby and the next cue: scripted shows run against the staging and cue
// desks on the recording OBS stand-in.
#include "scenario_fixture.h"
#include "app/show/edited_copies.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

class CuesTest : public ScenarioFixture {
protected:
    // A fatal assertion only returns from the function it sits in, so callers wrap this helper,
    // and run() as well, in ASSERT_NO_FATAL_FAILURE to stop the test itself.
    void load_file(const std::string& name) { ASSERT_NO_FATAL_FAILURE(load(script_file(name))); }
    // Runs steps one by one, keeping what the run prints.
    void run(const nlohmann::json& steps) {
        auto c = context();
        // Lines are appended and never cleared here, so a test that wants to see only the next
        // run's output empties `printed` first.
        auto ran = app::run_scenario(c, {{"steps", steps}}, [this](const std::string& line) { printed.push_back(line); });
        ASSERT_TRUE(ran) << ran.error();
    }
    // Matches a whole status line from any run since `printed` was last cleared, not just the
    // latest one.
    bool said(const std::string& line) const {
        return std::find(printed.begin(), printed.end(), "  status: " + line) != printed.end();
    }
    // Searches from the newest line back and drops the two leading spaces. With no cue line
    // printed it gives an empty string, which equals none of the expected lines.
    std::string last_cue_line() const {
        for (auto it = printed.rbegin(); it != printed.rend(); ++it)
            if (it->starts_with("  cues: ")) return it->substr(2);
        return {};
    }
    // Program moves between the two scenes, so the side is read again on each call.
    std::vector<app::ObsItemId> program_items() const { return obs.shown(program_side()); }
};

TEST_F(CuesTest, OpeningACueStagesItsGroupWithProgramUntouchedAndSwapTradesItsBoxes) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // A loose shot goes on air first, so that there is something on Program for opening the cue to
    // disturb. It belongs to no cue, which is why the line below still reads program=-.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"stage": [3, 0]}, {"take": true}, {"advance_ms": 200}])"_json));
    const auto program_before = model.program().rows;
    const auto items_before = program_items();

    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Intro"}])"_json));
    EXPECT_EQ(model.program().rows, program_before);
    EXPECT_EQ(program_items(), items_before);
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), id(2, 0), std::nullopt}));
    EXPECT_EQ(last_cue_line(), "cues: preview=Intro program=- build=- next=-");

    // The TAKE puts the cue on air and the next cue comes up in Preview.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"take": true}, {"advance_ms": 200}])"_json));
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), id(2, 0), std::nullopt}));
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{std::nullopt, std::nullopt, std::nullopt, id(3, 1)}));
    // "Talk" has moved from next to Preview, so next is empty again.
    EXPECT_EQ(last_cue_line(), "cues: preview=Talk program=Intro build=- next=-");

    // Both placements are copied before the swap. References into the model would change with it
    // and the comparisons below would prove nothing.
    const auto full = model.layers[1].shots[0].placement;
    const auto corner = model.layers[2].shots[0].placement;
    // Swap works on the cue on air: "Intro" replaces "Talk" in Preview, and the shots of rows 1
    // and 2 have traded placements in the model itself.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"swap": true}])"_json));
    EXPECT_TRUE(said("\"Main + PiP\" swapped in Preview: TAKE to put it on air."));
    EXPECT_EQ(model.layers[1].shots[0].placement, corner);
    EXPECT_EQ(model.layers[2].shots[0].placement, full);
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), id(2, 0), std::nullopt}));
    EXPECT_EQ(last_cue_line(), "cues: preview=Intro program=Intro build=- next=-");

    ASSERT_NO_FATAL_FAILURE(run(R"([{"swap": true}])"_json));
    EXPECT_TRUE(said("\"Main + PiP\" as built in Preview: TAKE to put it on air."));
    EXPECT_EQ(model.layers[1].shots[0].placement, full);
    EXPECT_EQ(model.layers[2].shots[0].placement, corner);
    // The second swap restores the built layout, so the group may not stay listed as edited.
    EXPECT_TRUE(desk.groups().edited_layout_groups.empty());
}

TEST_F(CuesTest, SwapWithoutAPictureInPictureOnAirSaysSo) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // "Talk" fills only row 3, so there is no pair of boxes on air to trade.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Talk"}, {"take": true}, {"advance_ms": 200}, {"swap": true}])"_json));
    EXPECT_TRUE(said("Nothing to swap: the cue on air has no picture with one part full screen and one in a corner."));

    // In Build, Swap does nothing at all.
    printed.clear();
    ASSERT_NO_FATAL_FAILURE(run(R"([{"mode": "Build"}, {"swap": true}])"_json));
    // Counts status lines of any wording, so a differently worded message would fail here too.
    // This relies on `printed` having been cleared after the message above.
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(), [](const std::string& l) { return l.starts_with("  status: "); }), 0);
}

TEST_F(CuesTest, ACueWhosePicksAreGoneStagesTheRestAndSaysHowManyAreGone) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // The two added picks carry fresh ids that match no shot or group, and one more pick is
    // already counted as dropped: 2 + 1 gives the 3 in the status line. The cue's own pick still
    // resolves and is staged on row 3.
    app::edit_rundown_copy(model, 0, [](app::Rundown& rundown) {
        auto& talk = rundown.cues[1];
        talk.picks.push_back({app::CuePick::Kind::Shot, app::ShotId::new_v4()});
        talk.picks.push_back({app::CuePick::Kind::Group, app::ShotId::new_v4()});
        talk.dropped_picks = 1;
    });
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Talk"}])"_json));
    EXPECT_TRUE(said("Cue \"Talk\": 3 of its picks are gone; the rest are in Preview."));
    EXPECT_EQ(model.preview().rows[3], id(3, 1));

    // Without a connection the open is refused as a whole, so "Talk" keeps its place in Preview
    // instead of being cleared for a cue that can't be staged.
    obs.connected = false;
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Intro"}])"_json));
    EXPECT_TRUE(said("Not connected to OBS."));
    EXPECT_EQ(last_cue_line(), "cues: preview=Talk program=- build=- next=-");
}

TEST_F(CuesTest, AfterAFullTakeTheNextCueOpensOnceAndARowTakeOpensNone) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // OBS has not finished the TAKE yet: the next cue waits.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Intro"}, {"take": true, "hold_obs": true}])"_json));
    // The cue on air is marked as soon as TAKE is pressed, while Preview stays empty and "Talk"
    // waits as the next cue until OBS has run the TAKE.
    EXPECT_EQ(last_cue_line(), "cues: preview=- program=Intro build=- next=Talk");
    ASSERT_NO_FATAL_FAILURE(run(R"([{"frame": true}])"_json));
    EXPECT_EQ(last_cue_line(), "cues: preview=Talk program=Intro build=- next=-");
    EXPECT_EQ(model.preview().rows[3], id(3, 1));
    // Once: another full Preview clear opens nothing.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"unstage": 3}, {"event": {"TakeDone": null}}])"_json));
    EXPECT_EQ(model.preview().rows[3], std::nullopt);

    // A row TAKE's Preview clear opens no cue.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"stage": [3, 0]}, {"take_rows": [3]}, {"advance_ms": 200}])"_json));
    EXPECT_EQ(model.preview().rows[3], std::nullopt);
    // The row TAKE emptied row 3, yet "Talk" is still marked as the Preview cue: taking single
    // rows leaves the cue markers alone.
    EXPECT_EQ(last_cue_line(), "cues: preview=Talk program=Intro build=- next=-");
}

TEST_F(CuesTest, ACueClickedAndTakenBeforeObsRanTheLastTakeIsNeitherLostNorCalledOnAir) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // OBS has the TAKE of "Intro" but hasn't run it: its scenes haven't changed roles yet.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Intro"}, {"take": true, "hold_obs": true},
                                    {"open_cue_and_select": "Talk", "hold_obs": true}])"_json));
    EXPECT_TRUE(said("\"Talk\" comes into Preview as soon as the last TAKE is on Program."));
    // The clicked cue is remembered as the next one rather than staged, because the scene that
    // will become Preview is still on its way there.
    EXPECT_EQ(last_cue_line(), "cues: preview=- program=Intro build=- next=Talk");
    // The second TAKE comes 400 ms later and is still refused, as it is OBS's answer that counts
    // and not the time passed. Program's rows must go on showing "Intro".
    ASSERT_NO_FATAL_FAILURE(run(R"([{"advance_ms": 400, "hold_obs": true}, {"take": true, "hold_obs": true}])"_json));
    EXPECT_TRUE(said("The last TAKE hasn't reached OBS yet: TAKE again once Program shows it."));
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), id(2, 0), std::nullopt}));

    // OBS runs it: the clicked cue comes up in Preview, and the next TAKE puts it on air.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"frame": true}])"_json));
    EXPECT_EQ(last_cue_line(), "cues: preview=Talk program=Intro build=- next=-");
    EXPECT_EQ(model.preview().rows[3], id(3, 1));
    ASSERT_NO_FATAL_FAILURE(run(R"([{"take": true}, {"advance_ms": 200}])"_json));
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{std::nullopt, std::nullopt, std::nullopt, id(3, 1)}));
    // A shot has one item in each scene, so the item expected on air depends on which scene is
    // Program now. Comparing the whole list also proves that the items of "Intro" are hidden.
    const auto& talk = model.layers[3].shots[1];
    EXPECT_EQ(program_items(), (std::vector<app::ObsItemId>{*(program_side() ? talk.item_b : talk.item_a)}));

    // A TAKE OBS failed holds the next one back no longer.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Intro"}, {"take": true, "hold_obs": true},
                                    {"event": {"Error": "take: the connection was lost"}, "hold_obs": true},
                                    {"advance_ms": 400, "hold_obs": true}])"_json));
    // The same refusal was printed earlier in this test, and said() would find that one if the
    // lines were kept.
    printed.clear();
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Talk", "hold_obs": true}, {"take": true, "hold_obs": true}])"_json));
    EXPECT_FALSE(said("The last TAKE hasn't reached OBS yet: TAKE again once Program shows it."));
}

TEST_F(CuesTest, ClearingToStandbyInBuildBringsTheCueBeingBuiltBack) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // Nothing on air: the cue comes back at once.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"mode": "Build"}, {"open_cue": "Intro"}, {"standby": true}])"_json));
    EXPECT_TRUE(said("Cleared to standby — 0 taken off air. The cue being built comes back to Preview. Nothing was deleted."));
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), id(2, 0), std::nullopt}));
    EXPECT_EQ(last_cue_line(), "cues: preview=Intro program=- build=Intro next=-");

    // On air: the cue comes back once the standby TAKE has finished.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"take": true}, {"advance_ms": 200}, {"open_cue": "Intro"}])"_json));
    ASSERT_NO_FATAL_FAILURE(run(R"([{"standby": true, "hold_obs": true}])"_json));
    EXPECT_TRUE(said("Cleared to standby — 2 taken off air. The cue being built comes back to Preview. Nothing was deleted."));
    // While OBS is held, the cue to bring back is kept by id and Preview is empty. The frame below
    // finishes the TAKE, reopens the cue and clears the id, so it can't open a second time.
    EXPECT_EQ(cues.reopen_after_clear(), model.rundowns[0].cues[0].id);
    // A vector of four default slots means four empty rows.
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(4)));
    ASSERT_NO_FATAL_FAILURE(run(R"([{"frame": true}])"_json));
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>(4)));
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), id(2, 0), std::nullopt}));
    EXPECT_FALSE(cues.reopen_after_clear());
    EXPECT_EQ(last_cue_line(), "cues: preview=Intro program=- build=Intro next=-");
    EXPECT_TRUE(cues.build_cue_picks());

    // In Show the standby only says what went.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"mode": "Show"}, {"standby": true}])"_json));
    EXPECT_TRUE(said("Cleared to standby — 0 taken off air, 2 emptied out of Preview. Nothing was deleted."));
}

TEST_F(CuesTest, ALiveGuestsCueIsNeverBuiltAndNeverStagedByAPicture) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // "Talk" keeps its shot pick and only gains the flag, so the empty Preview at the end shows
    // that the flag alone stops the pick from being staged.
    app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues[1].live_guests = true; });
    ASSERT_NO_FATAL_FAILURE(run(R"([{"mode": "Build"}, {"open_cue": "Talk"}])"_json));
    EXPECT_TRUE(said("A Live guests cue opens in Show: its guests are put up live, not built."));
    ASSERT_NO_FATAL_FAILURE(run(R"([{"mode": "Show"}, {"open_cue": "Talk"}])"_json));
    // Opening it in Show is recorded as the Live guests cue even though no row is filled.
    EXPECT_EQ(cues.live_guests_cue(), model.rundowns[0].cues[1].id);
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(4)));
}

TEST_F(CuesTest, OpeningACueKeepsAnOnAirSongOfAnEarlierRunToFadeAfterTheTake) {
    ASSERT_NO_FATAL_FAILURE(load(R"({
        "rows": [{"name": "Pictures", "shots": ["Logo", "Map"]}, {"name": "Film", "shots": [{"name": "Reel", "kind": "Video"}]}],
        "rundowns": [{"cues": [
            {"name": "Open", "picks": [{"shot": [1, 0]}], "runs": [{"shot": [1, 0], "to": "Close", "fade_secs": 3}]},
            {"name": "Middle", "picks": [{"shot": [0, 0]}]},
            {"name": "Close", "picks": [{"shot": [0, 1]}]}]}]
    })"_json));
    // "Reel" goes on air with "Open", and its run lasts until "Close". "Middle" lies between the
    // two and doesn't pick it, so the run has to outlive a whole TAKE before the fade is planned.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Open"}, {"take": true}, {"event": {"TakeDone": null}},
                                    {"open_cue": "Middle"}, {"take": true}, {"event": {"TakeDone": null}},
                                    {"open_cue": "Close"}])"_json));
    ASSERT_EQ(desk.fades().plan.size(), 1u);
    EXPECT_EQ(desk.fades().plan[0].shot, id(1, 0));
    EXPECT_EQ(desk.fades().plan[0].seconds, 3.0f);
    // "Close" picks only a shot on row 0. The reel is staged on row 1 as well, since an empty row
    // in Preview would take it off air at the TAKE and leave nothing to fade.
    EXPECT_EQ(model.preview().rows[1], id(1, 0));
    EXPECT_NE(std::find(hooks.logs.begin(), hooks.logs.end(),
                        "[fade] layer 1: kept on air through the TAKE, to fade over 3 s"),
              hooks.logs.end());

    // In Build nothing is planned.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"mode": "Build"}, {"open_cue": "Close"}])"_json));
    EXPECT_TRUE(desk.fades().plan.empty());
}

TEST_F(CuesTest, ASavedCueAndANewRundownAreScripted) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Intro"}, {"new_cue_from_preview": true}])"_json));
    EXPECT_TRUE(said("\"Cue 3\" saved from Preview: Main + PiP."));
    // The saved cue takes over the Preview marker from "Intro", since what is in Preview is now
    // that cue.
    EXPECT_EQ(last_cue_line(), "cues: preview=Cue 3 program=- build=- next=-");
    ASSERT_NO_FATAL_FAILURE(run(R"([{"new_rundown": true}])"_json));
    EXPECT_EQ(model.rundowns.size(), 2u);
    EXPECT_EQ(model.rundowns[1].name, "Rundown 2");
    // The new rundown is the one in view, and the cue in Preview belongs to the first, so it has
    // no name to show here.
    EXPECT_EQ(last_cue_line(), "cues: preview=(elsewhere) program=- build=- next=-");
}

TEST_F(CuesTest, RestagingAGroupKeepsTheAudioAndBadgeRowsOnAir) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    // The group replaces what "Talk" had staged: row 3 empties and rows 1 and 2 fill. Preview then
    // no longer shows a cue, so its marker goes, and the group becomes the pinned one.
    ASSERT_NO_FATAL_FAILURE(run(R"([{"open_cue": "Talk"}, {"restage_group": "Main + PiP"}])"_json));
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), id(2, 0), std::nullopt}));
    EXPECT_EQ(last_cue_line(), "cues: preview=- program=- build=- next=-");
    EXPECT_EQ(model.pinned_group(), model.layout_groups[0].id);
}

TEST_F(CuesTest, CueStepsOfAScriptRefuseWhatTheyCannotFind) {
    ASSERT_NO_FATAL_FAILURE(load_file("cues_swap.json"));
    auto c = context();
    // Each step is paired with its exact message, as that text is all a script's writer gets to
    // find the mistake.
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {R"({"open_cue": "Outro"})"_json, "no cue \"Outro\" in the rundown in view"},
        {R"({"open_cue": 3})"_json, "a cue is named by its name, not 3"},
        {R"({"mode": "Edit"})"_json, "a mode is \"Build\" or \"Show\", not \"Edit\""},
        {R"({"restage_group": "Panel"})"_json, "no layout group \"Panel\""},
    };
    for (const auto& [step, message] : cases) {
        auto ran = app::run_scenario_step(c, step);
        ASSERT_FALSE(ran) << step.dump();
        EXPECT_EQ(ran.error(), message);
    }
    EXPECT_FALSE(app::add_scenario_rundowns(model, R"([{"cues": [{"name": "A", "picks": [{"group": "None"}]}]}])"_json));
    // Row 3 has a shot 0, which an earlier test stages from the same file, so the unknown cue "Z"
    // is what gets refused.
    auto bad_run = app::add_scenario_rundowns(
        model, R"([{"cues": [{"name": "A", "runs": [{"shot": [3, 0], "to": "Z", "fade_secs": 1}]}]}])"_json);
    // Stops the test on an unexpected success, because the error may only be read from a failed
    // result.
    ASSERT_FALSE(bad_run);
    EXPECT_EQ(bad_run.error(), "a run goes to no cue \"Z\" of its rundown");
}

}  // namespace
