// Staging, deleting, detaching and settling layout groups on the desk, and the PTZ placeholders
// a TAKE takes out of the scenes.
#include "app/show/edited_copies.h"
#include "app/show/group_staging.h"
#include "fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using namespace staging_test;

// Rows: 0 Host, 1 Guest 1, 2 a title overlay, 3 a plain row whose custom part number is 1 (the
// row group's row), 4 and 5 its "Show Custom" rows. Every row has two shots.
class GroupOps : public StagingFixture {
protected:
    // The roles, group names and row numbers set here are what the tests rely on to tell the rows
    // apart. Shots are named by row and place, so "Shot 1.0" is the first shot of row 1.
    GroupOps() {
        plain_rows(6);
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
        });
        app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Guest{1}};
        });
        app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Show Title"; });
        app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.row = 1; });
        for (std::size_t row : {4u, 5u}) {
            app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.group = "Show Custom"; });
            app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.row = 1; });
        }
        for (std::size_t row = 0; row < 6; ++row)
            for (int i = 0; i < 2; ++i) add(row, "Shot " + std::to_string(row) + "." + std::to_string(i));
        add_dividers();
    }
    // A whole layout of Host and Guest 1 showing shot `index` of each, on the Host row.
    app::ShotId whole_layout(std::size_t index = 0, std::string preset = "") {
        const app::LayoutGroup& group = add_group("Panel", 0, {{show::LayoutPart::Host{}, 0}, {show::LayoutPart::Guest{1}, 1}});
        app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) { edited.preset = std::move(preset); });
        app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) { edited.parts[0].shot = id(0, index); });
        app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) { edited.parts[1].shot = id(1, index); });
        return group.id;
    }
    // The row group on row 3: its custom rows show the first shot of rows 4 and 5.
    app::ShotId row_group() {
        const app::LayoutGroup& group = add_group("", 3, {{show::LayoutPart::Custom{}, 4}, {show::LayoutPart::CustomN{2}, 5}});
        app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) { edited.name = "Corner"; });
        return group.id;
    }
    // Counts the recorded calls that staged something in Preview, so a test can show that a step
    // made none.
    std::size_t stage_calls() const {
        return static_cast<std::size_t>(std::count_if(obs.calls.begin(), obs.calls.end(),
                                                      [](const std::string& c) { return c.starts_with("stage_preview"); }));
    }
};

// First builds up state that staging a whole layout has to clear: another layout as the base, a
// title in Preview and a row group noted under number 0. Then it stages the panel and checks that
// each of these is gone.
TEST_F(GroupOps, StagingAWholeLayoutPinsItAndEmptiesTheStructureRowsItLeavesOut) {
    const auto panel = whole_layout();
    // A row group stands on another whole layout, its rows out of Preview again.
    desk.stage_layout_group(whole_layout(1));
    // Staging the row group pins it and makes the layout pinned before it the base.
    desk.stage_layout_group(row_group());
    ASSERT_TRUE(desk.groups().base_layout_group);
    desk.unstage_preview_row(4);
    desk.unstage_preview_row(5);
    desk.stage_shot(2, 0);  // a title in Preview
    // Program gets a different title from the one in Preview. Once Preview's title row is emptied,
    // Program has a shot there that the TAKE will not carry over, which is what rows_not_carried
    // reports.
    model.put_on_program(2, id(2, 1));
    // The id is new and belongs to no group in the model, so this entry can leave only by being
    // cleared when the panel is staged.
    desk.adopt_row_group(0, app::ShotId::new_v4(), true, false);

    desk.stage_layout_group(panel);
    settle();

    EXPECT_EQ(model.pinned_group(), panel);
    EXPECT_FALSE(desk.groups().base_layout_group);
    EXPECT_FALSE(desk.groups().preview_row_groups.contains(0));
    EXPECT_TRUE(model.group_or_cue_staged());
    EXPECT_EQ(model.preview().rows[0], id(0, 0));
    EXPECT_EQ(model.preview().rows[1], id(1, 0));
    EXPECT_FALSE(model.preview().rows[2]) << "the title row is covered by the layout but not named by it";
    EXPECT_TRUE(desk.take_state().rows_not_carried.contains(2)) << "the title on air goes dark at the TAKE";
    EXPECT_EQ(app::layout_group_staging(model, desk.groups(), *model.group_by_id(panel)).first, true);
    // Preview is the scene that is not on Program, hence the negation, and the expected items are
    // those of scene B. The title's item must not be among them.
    const auto shown = obs.shown(!obs.program_b);
    EXPECT_EQ(shown, (std::vector<app::ObsItemId>{*model.layers[0].shots[0].item_b, *model.layers[1].shots[0].item_b}));
}

// The base is the whole layout under a pinned row group. Staging goes panel, corner, corner again,
// then another layout: the second corner must not replace the base with itself, and the last
// layout ends the arrangement and takes over the Host row.
TEST_F(GroupOps, ARowGroupStandsOnTheWholeLayoutUntilAnotherWholeLayoutIsStaged) {
    const auto panel = whole_layout();
    const auto corner = row_group();
    const auto other = whole_layout(1);

    desk.stage_layout_group(panel);
    desk.stage_layout_group(corner);
    EXPECT_EQ(model.pinned_group(), corner);
    EXPECT_EQ(desk.groups().base_layout_group, panel);
    EXPECT_EQ(desk.groups().preview_row_groups.at(1), corner);
    EXPECT_EQ(model.preview().rows[4], id(4, 0));
    EXPECT_EQ(model.preview().rows[5], id(5, 0));
    EXPECT_EQ(model.preview().rows[0], id(0, 0)) << "the whole layout's rows keep their Preview";

    desk.stage_layout_group(corner);
    EXPECT_EQ(desk.groups().base_layout_group, panel) << "staging the row group again keeps its base";

    desk.stage_layout_group(other);
    EXPECT_FALSE(desk.groups().base_layout_group);
    EXPECT_EQ(model.pinned_group(), other);
    EXPECT_EQ(model.preview().rows[0], id(0, 1));
}

// When Preview already shows the group's picks, staging it changes the pin and sends no new
// stage_preview call. Staging from scratch would also lose the record of the row left out on
// purpose.
TEST_F(GroupOps, AGroupCompleteInPreviewButNotPinnedIsOnlyPinned) {
    const auto panel = whole_layout();
    desk.stage_layout_group(panel);
    // Clearing first makes the set of parked rows exactly row 1, which the last check compares
    // against.
    model.unpark_group(panel);
    model.park_row(panel, 1);
    desk.stage_layout_group(row_group());  // a row group stands on it, and is let go
    ASSERT_EQ(desk.groups().base_layout_group, panel);
    // This leaves the panel as the base with its shots in Preview but with nothing pinned, the
    // state this test is about.
    model.unpin_group();
    const auto before = stage_calls();

    desk.stage_layout_group(panel);
    EXPECT_EQ(model.pinned_group(), panel);
    EXPECT_EQ(stage_calls(), before);
    EXPECT_EQ(model.parked_rows().at(panel), (std::set<std::size_t>{1})) << "its left-out rows stay";
}

// Compares two ways of staging the same picks. Staging the group restarts a video that waits in
// Preview at its start time, here 2.5 seconds, while stage_group_picks_playing_on sends no
// restart.
TEST_F(GroupOps, APickStagedAlreadyButNotOnAirStartsAgainUnlessMediaKeepsRunning) {
    const app::Shot& video = model.layers[0].shots[0];
    app::edit_shot_copy(model, video.id, [&](app::Shot& edited) { edited.source_type = show::SourceType::Video; });
    app::edit_shot_copy(model, video.id, [&](app::Shot& edited) { edited.input_name = "host clip"; });
    app::edit_shot_copy(model, video.id, [&](app::Shot& edited) { edited.time_in = 2.5f; });
    const auto panel = whole_layout();
    desk.stage_shot(0, 0);
    // The first staging of the shot may leave calls of its own, so they are cleared to make sure
    // that the restart found below comes from staging the group.
    obs.calls.clear();

    desk.stage_layout_group(panel);
    EXPECT_NE(std::find(obs.calls.begin(), obs.calls.end(), "restart_media host clip 2.5"), obs.calls.end());

    obs.calls.clear();
    // The video stays in Preview and off air, so the second way of staging meets it in the same
    // situation as the first.
    model.unpin_group();
    desk.stage_group_picks_playing_on(*model.group_by_id(panel));
    EXPECT_TRUE(std::none_of(obs.calls.begin(), obs.calls.end(),
                             [](const std::string& c) { return c.starts_with("restart_media"); }));
}

// The canvas is 1080 wide and 1920 high, and the group carries a preset name. The refusal must
// come before any row changes, so all six Preview rows are still empty afterwards.
TEST_F(GroupOps, APresetGroupInAPortraitShowIsRefusedAndStagesNothing) {
    const auto panel = whole_layout(0, "Host + 1 Guest PIP");
    shot_obs.canvas = {1080.0f, 1920.0f};
    desk.stage_layout_group(panel);
    EXPECT_EQ(hooks.last(), "Layouts aren't available in 9:16 shows yet.");
    EXPECT_EQ(model.preview().rows, std::vector<app::StagingSlot>(6));
}

// A shot picked by hand on row 3 takes the place of the group that sits there, so the group's
// shots on rows 4 and 5 must leave Preview as well. The TAKE before it shows that this holds even
// while the same group is on Program.
TEST_F(GroupOps, ASingleShotOnTheRowGroupsRowLetsGoOfTheRowGroup) {
    const auto corner = row_group();
    desk.stage_layout_group(corner);
    ASSERT_EQ(model.preview().rows[4], id(4, 0));
    desk.take_now();  // on Program too, still in Preview
    ASSERT_EQ(desk.groups().program_row_groups.at(1), corner);
    // Row 5 now holds a shot on Program while Preview is about to lose its own, so the row has to
    // be listed as not carried.
    model.put_on_program(5, id(5, 1));

    desk.stage_shot(3, 1);
    EXPECT_FALSE(desk.groups().preview_row_groups.contains(1));
    EXPECT_FALSE(model.preview().rows[4]);
    EXPECT_FALSE(model.preview().rows[5]);
    EXPECT_TRUE(desk.take_state().rows_not_carried.contains(5)) << "the row group's shot on air goes dark";
    EXPECT_EQ(model.preview().rows[3], id(3, 1));
}

// Deleting a group that is on Program is put off: the group stays in the model and its id goes
// into groups_deleted_on_air. Each call to delete_groups_off_air looks again and removes it once
// Program no longer shows it.
TEST_F(GroupOps, AGroupDeletedOnAirGoesOnceItLeavesProgram) {
    const auto panel = whole_layout();
    desk.stage_layout_group(panel);
    desk.take_now();
    settle();
    ASSERT_EQ(desk.groups().program_layout_group, panel);

    desk.delete_layout_group(panel);
    ASSERT_NE(model.group_by_id(panel), nullptr);
    EXPECT_TRUE(desk.groups().groups_deleted_on_air.contains(panel));
    desk.delete_groups_off_air();
    EXPECT_NE(model.group_by_id(panel), nullptr) << "still on Program";

    // One differing row is enough: with another shot on the Guest 1 row, Program no longer shows
    // this group, although the Host row is unchanged.
    model.put_on_program(1, id(1, 1));
    desk.delete_groups_off_air();
    EXPECT_EQ(model.group_by_id(panel), nullptr);
    EXPECT_FALSE(desk.groups().program_layout_group);
    EXPECT_TRUE(desk.groups().groups_deleted_on_air.empty());
    EXPECT_TRUE(model.show_changed());
}

// The pin falls back to the base, which then stops being a base because no row group stands on it.
// Rows 4 and 5 are emptied, while the layout's own rows keep their shots.
TEST_F(GroupOps, DeletingThePinnedRowGroupPinsItsBase) {
    const auto panel = whole_layout();
    const auto corner = row_group();
    desk.stage_layout_group(panel);
    desk.stage_layout_group(corner);

    desk.delete_layout_group(corner);
    EXPECT_EQ(model.pinned_group(), panel);
    EXPECT_FALSE(desk.groups().base_layout_group);
    EXPECT_FALSE(desk.groups().preview_row_groups.contains(1));
    EXPECT_FALSE(model.preview().rows[4]) << "the row group's rows leave Preview";
    EXPECT_EQ(model.preview().rows[0], id(0, 0));
}

// Detaching the Host row deletes the whole group, so the Guest 1 row leaves Preview too although
// it was not detached. Both shots are then noted as released, which is the list
// clean_up_released_shots works from.
TEST_F(GroupOps, DetachingARowTakesItsGroupsOutOfPreviewAndNotesTheShotsTheyLetGo) {
    const auto panel = whole_layout();
    desk.stage_layout_group(panel);

    desk.detach_row_from_layout_groups(0);
    EXPECT_EQ(model.group_by_id(panel), nullptr);
    EXPECT_FALSE(model.pinned_group());
    EXPECT_FALSE(model.preview().rows[0]);
    EXPECT_FALSE(model.preview().rows[1]);
    EXPECT_EQ(model.released_shots(), (std::set<app::ShotId>{id(0, 0), id(1, 0)}));
    ASSERT_FALSE(hooks.logs.empty());
    // The host shot is named before the guest shot, in the order of the group's parts.
    EXPECT_EQ(hooks.logs.back(), "[released] Shot 0.0, Shot 1.0 by app:detach_row_from_layout_groups");
}

// Deleting the group only releases its shots; the clean-up afterwards decides which of them go. It
// empties the list of released shots even where a shot is kept.
TEST_F(GroupOps, ShotsAGroupLetGoLeaveTheShowOnlyFromHostAndOverlayRows) {
    const auto panel = whole_layout();
    const auto& group = *model.group_by_id(panel);
    app::GroupPart title;
    title.part = show::LayoutPart::Title{};
    title.shot = id(2, 0);
    app::edit_group_copy(model, panel, [&](app::LayoutGroup& edited) { edited.parts.push_back(title); });
    // The ids are read before anything is deleted, because a lookup by row and place would find a
    // different shot once an earlier one in the row has gone.
    const auto guest = id(1, 0);
    const auto host = id(0, 0);
    const auto title_shot = id(2, 0);

    desk.delete_layout_group(panel);
    desk.clean_up_released_shots();
    EXPECT_FALSE(model.find_shot(host)) << "the host row's shot was made for the group";
    EXPECT_FALSE(model.find_shot(title_shot));
    EXPECT_TRUE(model.find_shot(guest)) << "a guest row keeps the operator's shot";
    EXPECT_TRUE(model.released_shots().empty());
}

// Marking the guest shot as made for a slot is what lets the clean-up remove it; without the mark
// a guest row's shot stays, as the test before this shows.
TEST_F(GroupOps, AShotMadeForAGuestSlotLeavesWithItsGroupAndTheSelectionStaysOnItsShot) {
    const auto panel = whole_layout();
    const auto guest = id(1, 0);
    const auto other = id(1, 1);
    model.mark_slot_made(guest);
    app::edit_shot_copy(model, 1, 0, [](app::Shot& shot) { shot.source_ref = "guest.png"; });
    // The second shot of the row is selected. When the first is removed it moves from place 1 to
    // place 0, and the selection has to follow the shot and not the number.
    model.select_shot(1, 1);

    desk.delete_layout_group(panel);
    desk.clean_up_released_shots();
    EXPECT_FALSE(model.find_shot(guest)) << "Korvane made it for the group's guest box";
    EXPECT_FALSE(model.slot_made_shots().contains(guest));
    ASSERT_TRUE(model.find_shot(other));
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(1, 0)) << "still on the shot it showed, one place up";
    // The released shots are taken in no set order.
    const auto said = [](const char* names) {
        return fmt::format("Removed 2 shots from the show: no layout group uses them ({}). Files stay in the Media Library.",
                           names);
    };
    EXPECT_TRUE(hooks.last() == said("Shot 0.0, Shot 1.0") || hooks.last() == said("Shot 1.0, Shot 0.0")) << hooks.last();
}

// An edit holds two versions of the group: version 0 is the state before the edit and version 1
// the edited one. Settling with false keeps the edit of a group in Preview, and settling with true
// puts version 0 back and drops the record.
TEST_F(GroupOps, EditsForAirAreKeptWhileOnAirAndUndoneWhenOnlyInPreview) {
    const auto panel = whole_layout();
    desk.stage_layout_group(panel);
    app::LayoutGroupEdit edit;
    const show::Placement corner = show::Placement::Corner{show::Corner::BottomRight, 25.0f};
    edit.versions[0].placements = {{id(0, 0), show::Placement{}}};
    edit.versions[0].order = model.group_by_id(panel)->order;
    edit.versions[1].placements = {{id(0, 0), corner}};
    edit.versions[1].order = model.group_by_id(panel)->order;
    edit.rows_left_out = {1};
    // Keeping the edit records the versions but parks no row itself here, so the test parks row 1
    // to match rows_left_out.
    desk.keep_group_edit(panel, edit);
    model.unpark_group(panel);
    model.park_row(panel, 1);
    // Passing true applies version 1, so the Host shot moves to the corner.
    desk.restore_layout_group_copy(panel, true);
    EXPECT_EQ(model.layers[0].shots[0].placement, corner);
    EXPECT_TRUE(desk.in_pre_edit_group_copies(id(0, 0)));

    desk.settle_edited_layout_groups(false);
    EXPECT_TRUE(desk.groups().edited_layout_groups.contains(panel)) << "in Preview, not opening a cue";

    desk.settle_edited_layout_groups(true);
    EXPECT_FALSE(desk.groups().edited_layout_groups.contains(panel));
    EXPECT_EQ(model.layers[0].shots[0].placement, show::Placement{});
    // The group keeps its entry among the parked rows, now empty, so at() does not throw.
    EXPECT_TRUE(model.parked_rows().at(panel).empty());
    EXPECT_FALSE(desk.in_pre_edit_group_copies(id(0, 0)));
}

// Entering Build drops the record of an edit in both cases. What differs is the shot: off air it
// returns to version 0, on air it keeps the edited placement so that Program does not change.
TEST_F(GroupOps, EnteringBuildPutsBackAnEditThatIsNotOnAirAndForgetsEveryCopy) {
    const auto panel = whole_layout();
    desk.stage_layout_group(panel);
    const show::Placement corner = show::Placement::Corner{show::Corner::BottomRight, 25.0f};
    // Makes the same edit in both halves of the test; just on_air_version differs. It ends by
    // applying version 1, so the Host shot is in the corner before Build is entered.
    auto edit_group = [&](bool on_air) {
        app::LayoutGroupEdit edit;
        edit.versions[0].placements = {{id(0, 0), show::Placement{}}};
        edit.versions[0].order = model.group_by_id(panel)->order;
        edit.versions[1].placements = {{id(0, 0), corner}};
        edit.versions[1].order = model.group_by_id(panel)->order;
        edit.rows_left_out = {1};
        edit.on_air_version = on_air;
        desk.keep_group_edit(panel, edit);
        model.unpark_group(panel);
        model.park_row(panel, 1);
        desk.restore_layout_group_copy(panel, true);
    };

    edit_group(false);
    desk.end_group_edits_for_build();
    EXPECT_TRUE(desk.groups().edited_layout_groups.empty());
    EXPECT_EQ(model.layers[0].shots[0].placement, show::Placement{}) << "only in Preview: the copy comes back";
    EXPECT_TRUE(model.parked_rows().at(panel).empty()) << "the rows the edit left out come back";

    // The first half left the panel staged, so this TAKE puts it on Program, which the edit marked
    // as on air needs.
    desk.take_now();
    ASSERT_EQ(desk.groups().program_layout_group, panel);
    edit_group(true);
    desk.end_group_edits_for_build();
    EXPECT_TRUE(desk.groups().edited_layout_groups.empty());
    EXPECT_EQ(model.layers[0].shots[0].placement, corner) << "on air: the edit stays";
}

// Two placeholders are noted for one camera shot, one in each scene. The TAKE clears both notes
// with a single removal call for the camera, not one call per scene.
TEST_F(GroupOps, ATakeTakesThePtzPlaceholdersOutOfBothScenes) {
    const auto camera = id(0, 0);
    desk.note_ptz_placeholder({app::scene_a, 100, 900, camera, 2});
    desk.note_ptz_placeholder({app::scene_b, 101, 901, camera, 2});
    desk.stage_shot(1, 0);
    desk.take_pressed();
    EXPECT_TRUE(desk.ptz_placeholders().empty());
    EXPECT_EQ(std::count(obs.calls.begin(), obs.calls.end(), "remove_ptz_placeholders " + camera.to_string()), 1);
}

}  // namespace
