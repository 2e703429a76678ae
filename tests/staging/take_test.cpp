/*
 * Runs the staging desk against a recording OBS with a clock the tests move by hand. A TAKE
 * changes the model's Program at once and queues a job; settling the queue then flips the scene
 * side and lets Preview be cleared, at once or when the transition has run out. Other tests cover
 * what holds a TAKE back (no connection, missing items, a running transition, unfilled boxes) and
 * the clean-up of released shots afterwards. Plain functions of the take plan are checked with
 * small tables, without a desk.
 */
#include "app/staging/desk_show_services.h"
#include "app/show/edited_copies.h"
#include "app/staging/take_plan.h"
#include "app/show/group_staging.h"
#include "app/staging/staging_desk.h"
#include "fixture.h"
#include "support/reported_transitions.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;
using namespace std::chrono_literals;

// Three rows with two shots each, so id(1, 0) is the A shot of row 1 and id(1, 1) its B shot.
// Nothing is staged at the start.
class TakeTest : public StagingFixture {
protected:
    void SetUp() override {
        plain_rows(3);
        add_dividers();
        for (std::size_t row = 0; row < 3; ++row) {
            add(row, "Row " + std::to_string(row) + " A");
            add(row, "Row " + std::to_string(row) + " B");
        }
    }
    // Keeps the order of its argument, which the callers write bottom first. The shots must have
    // their items: the ids are read without a check.
    std::vector<app::ObsItemId> items_of(const std::vector<std::pair<std::size_t, std::size_t>>& shots,
                                         app::SceneSide side) const {
        std::vector<app::ObsItemId> items;
        for (auto [row, i] : shots) {
            const auto& s = model.layers[row].shots[i];
            items.push_back(*(side ? s.item_b : s.item_a));
        }
        return items;
    }
    std::size_t count_calls(const std::string& prefix) const {
        return std::count_if(obs.calls.begin(), obs.calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
};

TEST_F(TakeTest, StagedRowsGoOnAirInStackingOrderAndPreviewEmpties) {
    desk.stage_shot(2, 0);
    desk.stage_shot(0, 1);
    settle();
    // Scene A is Program's at the start, so Preview is built in scene B; the TAKE then makes B the
    // Program side.
    EXPECT_EQ(obs.shown(app::scene_b), items_of({{2, 0}, {0, 1}}, app::scene_b));

    desk.take_pressed();
    // Program has changed before the queue is settled: the model is updated on the press, the OBS
    // job follows.
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{id(0, 1), std::nullopt, id(2, 0)}));
    settle();  // the TAKE job runs, TakeDone comes back, Preview is cleared at once (no duration)

    EXPECT_TRUE(obs.program_b);
    EXPECT_EQ(obs.shown(app::scene_b), items_of({{2, 0}, {0, 1}}, app::scene_b));
    // Program's shown items sit above the divider, bottom first, row 0 on top.
    const auto order = obs.order(app::scene_b);
    EXPECT_EQ(std::vector<app::ObsItemId>(order.end() - 2, order.end()), items_of({{2, 0}, {0, 1}}, app::scene_b));
    EXPECT_TRUE(obs.shown(app::scene_a).empty());
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(3)));
    EXPECT_EQ(desk.take_state().take_count, 1u);
    EXPECT_EQ(hooks.milestones, (std::vector<std::string>{"first_take"}));
    EXPECT_EQ(hooks.live_moves_ended, 1);
    EXPECT_EQ(hooks.next_cue_opened, 1);
}

// Row 0 isn't staged and carries over from Program, row 1 is marked to go dark, row 2 gets its
// staged shot. The mark lasts for one TAKE: the list is empty afterwards.
TEST_F(TakeTest, UnstagedRowKeepsProgramUnlessNotCarried) {
    model.restage_program({id(0, 0), id(1, 0), std::nullopt});
    desk.stage_shot(2, 1);
    desk.leave_dark_at_take(1);
    desk.take_now();
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{id(0, 0), std::nullopt, id(2, 1)}));
    EXPECT_TRUE(desk.take_state().rows_not_carried.empty());
}

TEST_F(TakeTest, TransitionWindowRefusesAnEarlyTake) {
    test_support::report_transitions(desk, {{"Fade", false}, {"Cut", true}}, "Fade", 300);
    desk.stage_shot(0, 0);
    desk.take_pressed();
    // The window is the transition's 300 ms plus 150 ms. For the Cut further down nothing but the
    // 150 ms is left.
    EXPECT_EQ(desk.take_state().transition_end, clock + 450ms);
    settle();  // OBS ran it

    // One millisecond short of the 450: refused, with Preview left alone. At exactly 450 the next
    // press goes through.
    clock += 449ms;
    desk.stage_shot(1, 0);
    desk.take_pressed();
    EXPECT_EQ(hooks.last(), "The last TAKE is still in its transition: TAKE again once it has ended.");
    EXPECT_EQ(desk.take_state().take_count, 1u);
    EXPECT_EQ(model.preview().rows[1], id(1, 0));  // nothing changed

    clock += 1ms;
    test_support::report_transitions(desk, {{"Fade", false}, {"Cut", true}}, "Cut");
    desk.take_pressed();
    EXPECT_EQ(desk.take_state().take_count, 2u);
    EXPECT_EQ(desk.take_state().transition_end, clock + 150ms);
}

// The clear is timed by the transition itself, 300 ms, without the extra 150 ms that hold back the
// next TAKE: at 299 the shot is still there, at 300 it is gone.
TEST_F(TakeTest, PreviewClearWaitsForTheTransition) {
    desk.note_transition_duration(300);
    desk.stage_shot(0, 0);
    desk.take_pressed();
    settle();
    EXPECT_EQ(model.preview().rows[0], id(0, 0));  // Preview shows what has just gone on air
    clock += 299ms;
    desk.frame_tick();
    EXPECT_EQ(model.preview().rows[0], id(0, 0));
    clock += 1ms;
    desk.frame_tick();
    EXPECT_FALSE(model.preview().rows[0]);
}

TEST_F(TakeTest, NotConnected) {
    obs.connected = false;
    desk.stage_shot(0, 0);
    EXPECT_EQ(hooks.last(), "Not connected to OBS.");
    desk.take_pressed();
    EXPECT_EQ(hooks.last(), "Not connected to OBS.");
    EXPECT_EQ(desk.take_state().take_count, 0u);
    EXPECT_FALSE(model.preview().rows[0]);
}

TEST_F(TakeTest, ShotStillBeingCreated) {
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.item_b.reset(); });
    desk.stage_shot(1, 0);
    EXPECT_EQ(hooks.last(), "That shot is still being created in OBS — try again in a moment.");
    EXPECT_FALSE(model.preview().rows[1]);
}

// A shot staged before OBS was started again, whose items the new OBS hasn't given yet: the TAKE
// waits for them rather than let the cards say it is on air while OBS's Program lacks it.
TEST_F(TakeTest, ATakeWaitsForAShotOBSIsStillMaking) {
    desk.stage_shot(1, 0);
    const auto made = model.layers[1].shots[0].item_b;
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.item_b.reset(); });
    const auto program_before = model.program().rows;
    desk.take_pressed();
    EXPECT_EQ(hooks.last(), "Nothing was taken: '" + model.layers[1].shots[0].name +
                                "' is still being created in OBS: TAKE again once it is there.");
    EXPECT_EQ(model.program().rows, program_before);
    EXPECT_EQ(desk.take_state().take_count, 0u);

    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.item_b = made; });
    desk.take_pressed();
    EXPECT_EQ(desk.take_state().take_count, 1u);
    EXPECT_EQ(model.program().rows[1], id(1, 0));
}

TEST_F(TakeTest, TheSamePushTwiceMovesNothingTheSecondTime) {
    model.restage_preview({id(0, 1), id(1, 0), id(2, 0)});
    model.restage_program({id(0, 0), std::nullopt, id(2, 1)});
    desk.push_staging_to_obs();
    obs.run_queue();
    const auto moves = [&] {
        return std::count_if(obs.requests.begin(), obs.requests.end(),
                             [](const std::string& r) { return r.rfind("SetSceneItemIndex", 0) == 0; });
    };
    const auto first = moves();
    // Without a move in the first push, the comparison below would also pass for a desk that never
    // moves anything.
    EXPECT_GT(first, 0);
    desk.push_staging_to_obs();
    obs.run_queue();
    EXPECT_EQ(moves(), first);
}

TEST_F(TakeTest, APushQueuedBeforeATakeAndRunAfterItIsDropped) {
    desk.stage_shot(0, 0);
    desk.push_staging_to_obs();
    desk.take_now();
    // The TAKE job flips the side when it runs: a push queued after it but stamped before the
    // flip is dropped, the TAKE came first.
    desk.push_staging_to_obs();
    // The queue runs in order, so the first push comes ahead of the TAKE and it is the second
    // whose stamp is out of date.
    obs.run_queue();
    EXPECT_NE(std::find(obs.log.begin(), obs.log.end(),
                        "A scene change sent during a TAKE was dropped: the TAKE came first."),
              obs.log.end());
}

TEST_F(TakeTest, OneTakeJobEvenWithNothingStaged) {
    desk.take_now();
    // An empty TAKE still queues its job, but it is no first_take milestone.
    EXPECT_EQ(count_calls("take "), 1u);
    EXPECT_TRUE(hooks.milestones.empty());
}

TEST_F(TakeTest, RowTakeCarriesOnlyTheChosenRows) {
    desk.stage_shot(0, 0);
    desk.stage_shot(1, 0);
    // Row 0 is staged too but not chosen, so it must neither go on air nor lose its Preview.
    desk.take_rows({1});
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), std::nullopt}));
    EXPECT_EQ(model.preview().rows[0], id(0, 0));
    settle();
    EXPECT_EQ(obs.shown(app::scene_b), items_of({{1, 0}}, app::scene_b));
    // The rows of a row TAKE are cleared; the others keep their Preview.
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{id(0, 0), std::nullopt, std::nullopt}));
    // Unlike a full TAKE, which opens the next cue.
    EXPECT_EQ(hooks.next_cue_opened, 0);
}

TEST_F(TakeTest, SharedInputOnAirGoesDarkAtTheNextTake) {
    // Rows 0 and 1 show the same camera input.
    const app::Shot& on_air = model.layers[0].shots[0];
    const app::Shot& other = model.layers[1].shots[0];
    for (const auto& id : {on_air.id, other.id})
        app::edit_shot_copy(model, id, [](app::Shot& shared) {
            shared.source_type = show::SourceType::Camera;
            shared.input_name = "shot-cam Camera";
            shared.shares_input = true;
        });
    model.restage_program({on_air.id, std::nullopt, std::nullopt});
    // Row 0 isn't staged and would otherwise carry over. Since row 1 brings the same shared input,
    // row 0 gives it up: the handover is noted on staging and the TAKE leaves row 0 empty.
    desk.stage_shot(1, 0);
    EXPECT_EQ(desk.take_state().input_handovers, (std::map<std::size_t, std::size_t>{{0, 0}}));
    desk.take_now();
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{std::nullopt, id(1, 0), std::nullopt}));
}

TEST_F(TakeTest, ReleasedShotIsRemovedOnceNothingHoldsIt) {
    const auto old = id(0, 0);
    model.restage_program({old, std::nullopt, std::nullopt});
    // An on-air edit made a copy; the original is released.
    model.supersede_on_air(old, id(0, 1));
    // The old shot is still on Program here. The TAKE puts the copy in its place, and the clean-up
    // after it drops the shot, its release mark and the copy record, leaving one of the row's two
    // shots.
    desk.stage_shot(0, 1);
    desk.take_pressed();
    settle();
    EXPECT_FALSE(model.find_shot(old));
    EXPECT_TRUE(model.released_shots().empty());
    EXPECT_TRUE(model.on_air_copies().empty());
    EXPECT_EQ(model.layers[0].shots.size(), 1u);
    // The shot's OBS input went with it.
    EXPECT_TRUE(std::any_of(shot_obs.calls.begin(), shot_obs.calls.end(),
                            [](const auto& c) { return c.op == "remove_shot"; }));
}

TEST_F(TakeTest, ReleasedShotThatACueStillUsesStays) {
    const auto old = id(0, 0);
    model.release_shots({old});
    // The cue is the one thing that still holds the shot, as it is in neither Preview nor Program.
    // It keeps its release mark.
    hooks.cue_shots.push_back(old);
    desk.take_now();
    settle();
    EXPECT_TRUE(model.find_shot(old));
    EXPECT_TRUE(model.released_shots().contains(old));
}

TEST(TakePlan, RowTakeStagingsTable) {
    // One row of each kind: 0 plain, 1 a badge, 2 auto-advancing, 3 audio. The badge has the same
    // shot b in Preview and Program; that is what keeps it out of the taken rows.
    std::vector<app::Layer> layers(4);
    layers[1].badge = true;
    layers[2].auto_advance = true;
    layers[3].audio = true;
    const auto a = app::ShotId::new_v4(), b = app::ShotId::new_v4(), c = app::ShotId::new_v4(),
               d = app::ShotId::new_v4();
    app::Staging preview{{a, b, c, d}};
    app::Staging program{{std::nullopt, b, std::nullopt, std::nullopt}};

    EXPECT_EQ(app::staging_with_rows_from_preview(preview, program, {}).rows, program.rows);
    const auto next = app::staging_with_rows_from_preview(preview, program, {0, 1, 2, 3});
    EXPECT_EQ(next.rows, preview.rows);
    const auto after = app::preview_after_row_take(layers, preview, next, {0, 1, 2, 3});
    // Plain row emptied; badge with the same shot kept; auto-advancing row kept; audio row kept.
    EXPECT_EQ(after.rows, (std::vector<app::StagingSlot>{std::nullopt, b, c, d}));
    EXPECT_EQ(app::preview_after_row_take(layers, preview, program, {}).rows, preview.rows);

    // A badge already on air is not "taken".
    EXPECT_EQ(app::taken_rows(layers, preview, program), (std::vector<std::size_t>{0, 2, 3}));
}

TEST(TakePlan, UnfilledListComparison) {
    const app::UnfilledPart one{"Camera 1", app::ShotId::new_v4(), 3, true};
    const app::UnfilledPart two{"Guest 2", app::ShotId::new_v4(), 5, false};
    struct Case {
        std::optional<std::vector<app::UnfilledPart>> kept;
        std::vector<app::UnfilledPart> fresh;
        int answer;
    };
    // 0 means nothing is unfilled, 1 the same list as the one kept, 2 a new or changed list. Order
    // counts: two, one against one, two gives 2.
    const std::vector<Case> cases{
        {std::nullopt, {}, 0}, {std::vector{one}, {}, 0},          {std::nullopt, {one}, 2},
        {std::vector{one}, {one}, 1}, {std::vector{one, two}, {one}, 2}, {std::vector{two, one}, {one, two}, 2},
    };
    // By value, since the call empties kept and the table is const.
    for (auto c : cases) {
        EXPECT_EQ(app::compare_unfilled_lists(c.kept, c.fresh), c.answer);
        EXPECT_FALSE(c.kept);  // consumed every time
    }
}

// Adds to the three rows a pinned group over rows 1 and 2, whose shots still wait for a camera and
// a guest. Row 0 lies outside the group and has nothing to fill.
class UnfilledTest : public TakeTest {
protected:
    app::ShotId group_id;
    void SetUp() override {
        TakeTest::SetUp();
        app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
        });
        app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Guest{1}};
        });
        app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.box_wants = show::SourceType::Camera; });
        app::edit_shot_copy(model, 2, 0, [&](app::Shot& shot_copy) {
            shot_copy.box_wants = show::SourceType::BrowserSource;
        });
        group_id = add_group("Two", 1, {{show::LayoutPart::Host{}, 1}, {show::LayoutPart::Guest{1}, 2}}).id;
        model.pin_group(group_id);
        desk.stage_shot(0, 0);
        desk.stage_shot(1, 0);
        desk.stage_shot(2, 0);
    }
};

// The second press counts as consent since the list is the same as the one shown. Row 0 goes on
// air; rows 1 and 2 stay empty and are noted for the group as left out.
TEST_F(UnfilledTest, FirstPressPromptsSecondPressTakesWithoutThem) {
    desk.take_pressed();
    ASSERT_TRUE(desk.take_state().pending_unfilled);
    EXPECT_EQ(desk.take_state().pending_unfilled->size(), 2u);
    EXPECT_TRUE((*desk.take_state().pending_unfilled)[0].is_camera);
    EXPECT_EQ(desk.take_state().take_count, 0u);

    desk.take_pressed();
    EXPECT_FALSE(desk.take_state().pending_unfilled);
    EXPECT_EQ(desk.take_state().take_count, 1u);
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{id(0, 0), std::nullopt, std::nullopt}));
    EXPECT_EQ(app::rows_left_out(model, group_id), (std::set<std::size_t>{1, 2}));
}

// From two unfilled boxes to one: consent given for another list must not carry over, so the press
// prompts with the shorter one.
TEST_F(UnfilledTest, AListChangedBetweenPressesPromptsAgain) {
    desk.take_pressed();
    app::edit_shot_copy(model, 2, 0, [](app::Shot& edited) { edited.box_wants.reset(); });  // the guest arrived
    desk.take_pressed();
    ASSERT_TRUE(desk.take_state().pending_unfilled);
    EXPECT_EQ(desk.take_state().pending_unfilled->size(), 1u);
    EXPECT_EQ(desk.take_state().take_count, 0u);
}

TEST_F(UnfilledTest, PromptButtons) {
    desk.take_pressed();
    // A copy, because prompt_cancel clears the list it is read from. It still matches when the
    // prompt is opened again, so the TAKE goes through with it.
    const auto shown = *desk.take_state().pending_unfilled;
    desk.prompt_cancel();
    EXPECT_FALSE(desk.take_state().pending_unfilled);
    EXPECT_EQ(desk.take_state().take_count, 0u);
    desk.take_pressed();
    desk.prompt_take_without(shown);
    EXPECT_EQ(desk.take_state().take_count, 1u);
}

TEST_F(UnfilledTest, PlaceholderOutsideTheCandidateGroupsDoesNotHoldTheTake) {
    // The boxes are still unfilled, but with no group pinned nothing asks about them.
    model.unpin_group();
    desk.take_pressed();
    EXPECT_FALSE(desk.take_state().pending_unfilled);
    EXPECT_EQ(desk.take_state().take_count, 1u);
}

TEST_F(TakeTest, PumpPushesOnceAfterShotsAreCreated) {
    const auto restacks = [&] { return count_calls("restack_scene"); };
    desk.pump(*channel);
    EXPECT_EQ(restacks(), 0u);
    for (std::size_t row = 0; row < 3; ++row) {
        obs::ui_event::ShotCreated created;
        created.shot = id(row, 0).bytes;
        created.item_a = 500 + static_cast<app::ObsItemId>(row);
        created.item_b = 600 + static_cast<app::ObsItemId>(row);
        channel->send(created);
    }
    channel->send(obs::ui_event::ConnectStep{});
    // Events the desk handles itself don't reach the callback: of the four sent, ConnectStep is
    // the one passed on. Three new shots lead to a single push, not to three.
    std::vector<std::string> others;
    desk.pump(*channel, [&](obs::UiEvent& e) { others.push_back(obs::ui_event_name(e)); });
    EXPECT_EQ(restacks(), 1u);
    EXPECT_EQ(others.size(), 1u);
    EXPECT_EQ(model.layers[2].shots[0].item_a, 502);
}

TEST_F(TakeTest, ShotCreatedStagesAShotThatWaitedForIt) {
    const app::Shot& fresh = model.layers[1].shots[1];
    // With both items gone the shot can't be staged yet; stage_once_created queues it until
    // ShotCreated brings them. The recording OBS is given items 700 and 701 before the pump, so
    // they exist there when the shot is staged.
    app::edit_shot_copy(model, fresh.id, [&](app::Shot& edited) { edited.item_a.reset(); });
    app::edit_shot_copy(model, fresh.id, [&](app::Shot& edited) { edited.item_b.reset(); });
    model.stage_once_created(fresh.id);
    obs::ui_event::ShotCreated created;
    created.shot = fresh.id.bytes;
    created.item_a = 700;
    created.item_b = 701;
    obs.add_item(app::scene_a, 700, "fresh");
    obs.add_item(app::scene_b, 701, "fresh");
    channel->send(created);
    desk.pump(*channel);
    EXPECT_EQ(model.preview().rows[1], model.layers[1].shots[1].id);
    EXPECT_TRUE(model.stage_when_created().empty());
}

}  // namespace

namespace {

TEST(DeskShowServices, TheModelsStagingRequestsReachTheDesk) {
    auto channel = std::make_shared<obs::UiEventChannel>();
    testing_support::RecordingShotObs shot_obs;
    // The model needs its services before the desk exists and the desk needs the model, so the
    // pointer to the desk is set last. Until then unstage_preview_row answers false.
    app::DeskShowServices services;
    app::ShowModel model(shot_obs, services);
    app::RecordingStagingObs obs{obs::UiEventSender(channel)};
    staging_test::Hooks hooks;
    app::StagingDesk desk(model, obs, hooks, [] { return app::StagingClock::time_point{}; });
    model.set_layers(app::ShowModel::default_layers());

    // Before the desk exists nothing happens.
    EXPECT_FALSE(model.services().unstage_preview_row(0));
    services.desk = &desk;
    auto shot = app::Shot::make("A", show::SourceType::Image, "");
    // With both items set the shot counts as created; staging would refuse it otherwise.
    shot.item_a = 1;
    shot.item_b = 2;
    model.add_shot(0, shot);
    model.services().stage_shot(0, 0);
    EXPECT_EQ(model.preview().rows[0], shot.id);
    EXPECT_TRUE(model.services().unstage_preview_row(0));
    model.services().leave_dark_at_take(0);
    EXPECT_TRUE(desk.take_state().rows_not_carried.contains(0));
    const auto calls = obs.calls.size();
    model.services().remove_retired_inputs();
    EXPECT_TRUE(desk.take_state().retired_inputs.empty());
    EXPECT_EQ(obs.calls.size(), calls) << "nothing was retired: OBS is asked to remove nothing";
}

}  // namespace

TEST_F(TakeTest, PreviewClearedAfterATakeRedrawsTheGuestsNameBandsOnlyWithAStage) {
    desk.stage_shot(0, 0);
    desk.take_pressed();
    settle();
    EXPECT_EQ(hooks.name_bands_rebuilt, 0);

    // No shot had a stage at the first TAKE, so its clear rebuilt nothing. One such shot is enough
    // for the second.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.stage_of = "guest-band:ab"; });
    // Well past the transition window, or the second TAKE would be refused.
    clock += 10s;
    desk.stage_shot(1, 0);
    desk.take_pressed();
    settle();
    EXPECT_EQ(hooks.name_bands_rebuilt, 1);
    EXPECT_EQ(hooks.leftovers_reconciled, 2) << "an earlier run's leftovers are looked at after every clear";
}
