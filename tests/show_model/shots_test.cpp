/*
 * Drives the show model through moves, drafts, slot changes, microphone pairing and group edits,
 * and checks the outcome in the model's rows and groups, in the recorded OBS calls and in the
 * status text. Shots go in through add and are read back by row and position. What add returns is
 * kept as a copy, so later edits go through the edit helpers and do not show in it. Rows are
 * addressed by index: the fixture starts with rows 0 to 2, so the first one pushed is row 3. Group
 * tests pin a group first, since staging a shot acts on the pinned group.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

namespace show_model_test {
namespace {

class Moves : public ShowFixture {};

TEST_F(Moves, WithinARowThePositionCountsBeforeTheMove) {
    for (auto name : {"A", "B", "C", "D"}) add(0, name);
    // The target 3 is read while B is still in the row, so it means in front of D. Taking B out
    // shifts D to index 2, and B has to go in there: A, C, B, D. Inserting at 3 after the removal
    // would give ACDB.
    model.move_shot_to_layer(0, 1, 0, 3);
    std::string order;
    for (const auto& s : model.layers[0].shots) order += s.name;
    EXPECT_EQ(order, "ACBD");
    // The counter reads 1 after four adds and one move, so the adds are not in it. A refused move
    // must leave it alone.
    EXPECT_EQ(services.pushes, 1);
    model.move_shot_to_layer(0, 0, 5, 0);  // no such row: nothing
    EXPECT_EQ(services.pushes, 1);
}

TEST_F(Moves, AnOnAirShotStaysOnAirInItsNewRowAndDisplacesTheOther) {
    model.push_layer();
    auto moved = add(0, "Intro");
    auto other = add(3, "Outro");
    // The two item numbers differ so that the hide call can be traced to Outro.
    app::edit_shot_copy(model, 3, 0, [&](app::Shot& shot_copy) { shot_copy.item_a = 11; });
    app::edit_shot_copy(model, 3, 0, [&](app::Shot& shot_copy) { shot_copy.item_b = 12; });
    put_on_air(0, moved.id);
    put_on_air(3, other.id);
    // Position 9 lies past the end of a row holding one shot, so the moved shot lands at the end,
    // index 1.
    model.move_shot_to_layer(0, 0, 3, 9);
    EXPECT_EQ(at(3, 1).id, moved.id);
    // A row has one shot on Program. Row 3 takes over Intro, row 0 is left empty, and Outro is the
    // one that has to go.
    EXPECT_EQ(model.program().rows[3], moved.id);
    EXPECT_FALSE(model.program().rows[0]);
    const auto hides = obs.calls_of("hide_scene_item");
    // Exactly one hide, for the displaced shot in scene_a. A hide for Intro as well would make it
    // vanish from Program during the move.
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides[0]->sides, (std::vector<app::SceneSide>{app::scene_a}));
    EXPECT_EQ(hides[0]->item_a, 11);
    EXPECT_EQ(services.last_status(),
              "Moved \"Intro\" to layer 4 \u2014 it stays on Program, so \"Outro\" was taken off Program.");
}

TEST_F(Moves, RemovingOneOfTwoSharingShotsKeepsTheInput) {
    auto a = add(0, "Cam A", show::SourceType::Camera, "dev0");
    auto b = add(0, "Cam B", show::SourceType::Camera, "dev0");
    // Sharing is set up by hand here: both shots carry the flag, and the second gets the first
    // one's input name.
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.shares_input = true; });
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.shares_input = true; });
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.input_name = at(0, 0).input_name; });
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.item_a = 3; });
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.item_b = 4; });
    model.add_group(app::LayoutGroup{.name = "G", .parts = {app::GroupPart{.shot = b.id}}});
    // The return value names the groups that lost a part with this shot, so that the caller can
    // tell the user.
    EXPECT_EQ(model.remove_shot(0, 1), (std::vector<std::string>{"G"}));
    // Cam A still uses the input, so only Cam B's own scene items go, recognised by item 3.
    // Removing the input here would also take the picture from Cam A.
    EXPECT_TRUE(obs.calls_of("remove_shot").empty());
    ASSERT_EQ(obs.calls_of("remove_scene_item").size(), 1u);
    EXPECT_EQ(obs.calls_of("remove_scene_item")[0]->item_a, 3);
    // The last one removes the input itself.
    model.remove_shot(0, 0);
    ASSERT_EQ(obs.calls_of("remove_shot").size(), 1u);
    // The copy in a was taken before the removal, so its input name can still be compared once the
    // shot is gone.
    EXPECT_EQ(obs.calls_of("remove_shot")[0]->input, a.input_name);
    // The row is empty by now. Removing from it is harmless and names no group.
    EXPECT_TRUE(model.remove_shot(0, 0).empty());
}

// The copy gets its own name but the same input, and the original is marked as sharing too, since
// removal has to know this from either side. One create_shot is still recorded, and it belongs to
// the copy, because add leaves no calls behind.
TEST_F(Moves, DuplicatingACameraSharesItsInput) {
    add(0, "Cam", show::SourceType::Camera, "dev0");
    auto index = model.duplicate_shot(0, 0);
    ASSERT_EQ(index, 1u);
    EXPECT_EQ(at(0, 1).name, "Cam 2");
    EXPECT_TRUE(at(0, 0).shares_input);
    EXPECT_TRUE(at(0, 1).shares_input);
    EXPECT_EQ(at(0, 1).input_name, at(0, 0).input_name);
    EXPECT_EQ(obs.calls_of("create_shot").size(), 1u);
    // There is no shot at position 7, so no index comes back.
    EXPECT_FALSE(model.duplicate_shot(0, 7));
}

class Commit : public ShowFixture {};

TEST_F(Commit, ADraftBecomesAShotWithAFreeNameAndIsCreated) {
    add(0, "Title");
    model.start_draft(app::ShotDraft{.shot = app::Shot::make("Title", show::SourceType::Title, "Hello"), .row = 0});
    // The row already has a Title, so the draft becomes Title 2. The input name is built from the
    // id and the final name, so it has to be made after the renaming. Made before, it would still
    // carry the draft's name.
    model.commit_draft_shot();
    EXPECT_FALSE(model.shot_draft());
    ASSERT_EQ(model.layers[0].shots.size(), 2u);
    EXPECT_EQ(at(0, 1).name, "Title 2");
    EXPECT_EQ(at(0, 1).input_name, shot::input_name(at(0, 1).id, "Title 2"));
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 1));
    ASSERT_EQ(obs.calls_of("create_shot").size(), 1u);
    EXPECT_EQ(obs.calls_of("create_shot")[0]->shot->id, at(0, 1).id);
    EXPECT_TRUE(model.show_changed());
}

TEST_F(Commit, ASecondShotOfACameraSharesIt) {
    add(0, "Cam", show::SourceType::Camera, "dev0");
    model.push_layer();
    model.start_draft(app::ShotDraft{.shot = app::Shot::make("Cam", show::SourceType::Camera, "dev0"), .row = 3});
    // The match is made by device, dev0, across rows: the first shot sits in row 0 and the draft
    // is for row 3. Without share_camera the commit still adds a second shot, which only borrows
    // the input.
    model.commit_draft_shot();
    EXPECT_EQ(services.last_status(),
              "This camera is already in the show: this shot shares it, with its own place, size and crop.");
    EXPECT_EQ(at(3, 0).input_name, at(0, 0).input_name);
}

TEST_F(Commit, SharingACameraInTheRowSelectsTheExistingShot) {
    auto cam = add(0, "Main cam", show::SourceType::Camera, "dev0");
    // This id is newly made and no group is ever added, so the commit must get by without finding
    // the pinned group.
    model.pin_group(app::ShotId::new_v4());
    model.start_draft(app::ShotDraft{.shot = app::Shot::make("Cam", show::SourceType::Camera, "dev0"),
                                     .row = 0,
                                     .share_camera = true});
    // With share_camera set and the camera already in the target row, the draft is dropped. No
    // shot is added and OBS gets no create call; the existing shot is selected and the status
    // gives its name, Main cam, not the draft's.
    model.commit_draft_shot();
    EXPECT_EQ(model.layers[0].shots.size(), 1u);
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 0));
    EXPECT_TRUE(obs.calls_of("create_shot").empty());
    EXPECT_EQ(services.last_status(),
              "This group shares the camera shot \u201cMain cam\u201d with the others that use it.");
    (void)cam;
}

TEST_F(Commit, SlotSourceRefusals) {
    add(0, "Host", show::SourceType::Camera, "dev0");
    // Three refusals, each returning false first and none reaching OBS: the slot already shows
    // this camera, another person in the cue holds the camera, or the row does not exist.
    EXPECT_FALSE(model.set_slot_source(0, 0, show::SourceType::Camera, "dev0", "Desk cam").first);
    EXPECT_EQ(services.last_status(), "Host is Desk cam already.");
    // Maps a device to the one who holds it in the cue. The status message puts that name in both
    // of its sentences.
    services.cameras_in_cue = {{"dev1", "Guest 2"}};
    EXPECT_FALSE(model.set_slot_source(0, 0, show::SourceType::Camera, "dev1", "Side cam").first);
    EXPECT_EQ(services.last_status(),
              "Side cam is Guest 2 in this cue already: a camera is in one place at a time. Change Guest 2 first.");
    EXPECT_TRUE(services.statuses.back().error);
    EXPECT_FALSE(model.set_slot_source(4, 0, show::SourceType::Camera, "dev1", "x").first);
    EXPECT_TRUE(obs.calls.empty());
}

TEST_F(Commit, ChangingAnOnAirSlotKeepsTheOldShotOnProgram) {
    auto old = add(0, "Desk cam", show::SourceType::Camera, "dev0");
    // The model needs the device list to see that the shot named Desk cam is named after its
    // camera dev0. Such a name follows the camera, while one chosen by hand stays.
    model.take_device_list(obs::InputRole::Camera, {{"Desk cam", "dev0"}, {"Side cam", "dev1"}});
    // A placement set on purpose, so that the check further down proves it is carried over to the
    // new shot.
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.placement = show::Placement::LowerThird{};
    });
    put_on_air(0, old.id);
    // The old shot is on Program, so it cannot be swapped in place without changing the picture on
    // air. The new shot is put behind it at index 1, and both stay in the row.
    auto [changed, id] = model.set_slot_source(0, 0, show::SourceType::Camera, "dev1", "Side cam");
    ASSERT_TRUE(changed);
    ASSERT_EQ(model.layers[0].shots.size(), 2u);
    EXPECT_EQ(at(0, 1).id, *id);
    EXPECT_EQ(at(0, 1).name, "Side cam");  // named after its camera, so it takes the new one's name
    EXPECT_EQ(at(0, 1).placement, show::Placement(show::Placement::LowerThird{}));
    // Three records tie the pair together: the old id leads to its replacement, the old shot is
    // marked as released, and the new one is marked as made by a slot.
    EXPECT_EQ(model.on_air_copies().at(old.id), *id);
    EXPECT_TRUE(model.released_shots().contains(old.id));
    EXPECT_TRUE(model.slot_made_shots().contains(*id)) << "a group letting it go lets it leave the show";
    EXPECT_EQ(services.last_status(), "Desk cam is Side cam now.");

    // Off air, the old shot goes; a shot named otherwise keeps its name.
    auto host = add(0, "Host", show::SourceType::Camera, "dev1");
    // The row already holds the old and the new desk shot, so Host sits at index 2. It is not on
    // air, so its replacement takes over the name and the old id can no longer be found.
    auto [changed2, id2] = model.set_slot_source(0, 2, show::SourceType::Camera, "dev2", "Third cam");
    ASSERT_TRUE(changed2);
    EXPECT_FALSE(model.find_shot(host.id));
    EXPECT_EQ(model.shot_by_id(*id2)->name, "Host");
}

TEST_F(Commit, MicrophonePairing) {
    model.take_device_list(obs::InputRole::Microphone, {{"Desk mic", "mic-desk"}, {"USB Audio (USB Cam Microphone)", "mic-usb"}});
    auto cam = app::Shot::make("Cam", show::SourceType::Camera, "dev0");
    // No pairing is remembered for dev0, so the names decide. The camera and the second microphone
    // have USB Cam in common, while the ids dev0 and mic-usb share nothing.
    model.pair_camera_microphone(cam, "USB Cam Camera");
    EXPECT_EQ(cam.mic_device, "mic-usb");

    auto remembered = app::Shot::make("Cam", show::SourceType::Camera, "dev9");
    // A remembered microphone is used even though mic-gone is not in the device list. The pairing
    // stays pending and OBS is asked once for fresh lists, since the device may have been plugged
    // in later.
    model.remember_camera_microphone("dev9", "mic-gone");
    model.pair_camera_microphone(remembered, "Nine");
    EXPECT_EQ(remembered.mic_device, "mic-gone");
    ASSERT_EQ(model.pending_mic_pairings().size(), 1u);
    EXPECT_EQ(obs.calls_of("refresh_device_lists").size(), 1u);

    auto none = app::Shot::make("Cam", show::SourceType::Camera, "dev5");
    // Remembering an empty value means that this camera goes without a microphone. It must win
    // over the name match, because USB Cam would otherwise find mic-usb again.
    model.remember_camera_microphone("dev5", std::nullopt);
    model.pair_camera_microphone(none, "USB Cam");
    EXPECT_FALSE(none.mic_device);
}

class Groups : public ShowFixture {};

TEST_F(Groups, StagingOnAHostRowFillsTheHostPartAndItsBand) {
    model.push_layer();
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.role = show::LayerRole::Host{}; });
    // Each turn edits the row it has just pushed, so the six overlay rows take indexes 4 to 9,
    // right behind the Host row at 3.
    for (int i = 0; i < 6; ++i) {
        model.push_layer();
        app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) {
            layer_copy.group = "Overlays";
        });
    }
    model.place_structure_at(4);
    auto host = add(3, "Host", show::SourceType::Camera, "dev0");
    auto band = add(4, "Band");
    model.add_group(app::LayoutGroup{.name = "Main", .preset = "Solo"});
    model.pin_group(model.layout_groups[0].id);
    // The order of these three calls is the point. A band hangs on a Host part and cannot create
    // one, so the first call changes nothing. Staging the host makes the part, and the same band
    // call then fills that part's banner.
    model.set_group_part_shot(4, band.id);  // no Host part yet: a band adds none
    EXPECT_TRUE(model.layout_groups[0].parts.empty());
    model.set_group_part_shot(3, host.id);
    ASSERT_EQ(model.layout_groups[0].parts.size(), 1u);
    EXPECT_EQ(model.layout_groups[0].parts[0].shot, host.id);
    model.set_group_part_shot(4, band.id);
    EXPECT_EQ(model.layout_groups[0].parts[0].banner, band.id);
}

TEST_F(Groups, ARowGroupLeavesOtherGroupsCustomRowsAlone) {
    // The numbers 1 and 2 tie things together: each group points at its row, and a custom part row
    // belongs to the group row with the same number.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.row = 1; });
    model.push_layer();
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.row = 2; });
    const auto mine = model.add_custom_part_layer(1);
    const auto theirs = model.add_custom_part_layer(2);
    auto s = add(theirs, "Logo");
    auto t = add(mine, "Sticker");
    model.add_group(app::LayoutGroup{.name = "Group", .layer = 0});
    model.add_group(app::LayoutGroup{.name = "Group 2", .layer = 3});
    model.pin_group(model.layout_groups[0].id);
    // The pinned group has number 1 and this row belongs to number 2. The call must change neither
    // group: the pinned one does not own the row, and the owner is not pinned.
    model.set_group_part_shot(theirs, s.id);
    EXPECT_TRUE(model.layout_groups[0].parts.empty());
    EXPECT_TRUE(model.layout_groups[1].parts.empty());
    model.set_group_part_shot(mine, t.id);
    ASSERT_EQ(model.layout_groups[0].parts.size(), 1u);
    EXPECT_EQ(model.layout_groups[0].parts[0].shot, t.id);
}

TEST_F(Groups, UnusedShotsListOnlyHostScreenAndShowRows) {
    // Starts from no rows at all, so that the indexes 0 to 4 below are exactly the rows pushed
    // here.
    model.set_layers({});
    for (int i = 0; i < 5; ++i) model.push_layer();
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.role = show::LayerRole::Host{}; });
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.role = show::LayerRole::Guest{1}; });
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Show Title"; });
    app::edit_layer_copy(model, 4, [&](app::Layer& layer_copy) { layer_copy.role = show::LayerRole::ScreenShare{}; });
    auto host = add(0, "Host");
    add(0, "Spare");
    add(1, "Guest");
    add(2, "Title");
    add(2, "Wait");
    app::edit_shot_copy(model, 2, 1, [&](app::Shot& shot_copy) { shot_copy.is_placeholder = true; });
    add(3, "Plain");
    add(4, "Screen");
    model.add_group(app::LayoutGroup{.name = "G", .parts = {app::GroupPart{.shot = host.id}}});
    using P = std::pair<std::size_t, std::size_t>;
    // Row 0 gives Spare, as Host is used by a group. Row 2 gives Title but not Wait, which is a
    // placeholder, and row 4 gives Screen. The guest row 1 and the plain row 3 are left out,
    // though no group uses their shots.
    EXPECT_EQ(app::layout_shot::unused_shots(model.layers, model.layout_groups),
              (std::vector<P>{{0, 1}, {2, 0}, {4, 0}}));
}

TEST_F(Groups, MakingARowAGroupKeepsItsNumber) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.row = 4; });
    // A row that already has a number keeps it, so its group stays the fourth. The fresh row below
    // has none and gets 5, one above the highest in use.
    model.make_layer_a_group(0);
    ASSERT_EQ(model.layout_groups.size(), 1u);
    EXPECT_EQ(model.layers[0].row, 4u);
    EXPECT_EQ(model.layout_groups[0].name, "Group");
    EXPECT_EQ(model.layout_groups[0].position, show::no_position);
    EXPECT_EQ(model.custom_part_layers(4).size(), 1u);  // its custom part row
    model.push_layer();
    // Taken after the first conversion, which added a custom part row and so moved the end of the
    // list.
    const auto fresh = model.layers.size() - 1;
    model.make_layer_a_group(fresh);
    EXPECT_EQ(model.layers[fresh].row, 5u);
    EXPECT_EQ(model.layout_groups[1].name, "Group 2");
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Show Title"; });
    const auto before = model.layout_groups.size();
    // A show-wide row such as Show Title cannot become a group, and the request is ignored.
    model.make_layer_a_group(2);
    EXPECT_EQ(model.layout_groups.size(), before);
}

}  // namespace
}  // namespace show_model_test

namespace show_model_test {
namespace {

TEST_F(Groups, ATemplateArrangesPartsAndKeepsTheirShots) {
    auto host = app::ShotId::new_v4();
    app::LayoutGroup group{.name = "G",
                           .parts = {app::GroupPart{.part = show::LayoutPart::Host{}, .shot = host},
                                     app::GroupPart{.part = show::LayoutPart::Title{}}}};
    const show::Placement corner = show::Placement::Corner{show::Corner::TopRight, 0.25f, {20, 20}};
    show::LayoutTemplate layout{.name = "T",
                                .parts = {show::TemplatePart{.part = show::LayoutPart::Guest{2}, .in_portrait = false},
                                          show::TemplatePart{.part = show::LayoutPart::Host{}, .placement = corner}}};
    // Parts are matched by kind, not by position. Host stays first and keeps its shot but takes
    // the template's corner. Title is not in the template and stays as it was. Guest 2 is new, so
    // it goes to the end with the template's portrait flag and no shot.
    app::layout_shot::apply_template(layout, group);
    ASSERT_EQ(group.parts.size(), 3u);
    EXPECT_EQ(group.parts[0].shot, host);
    EXPECT_EQ(group.parts[0].placement, corner);
    EXPECT_EQ(group.parts[1].part, show::LayoutPart(show::LayoutPart::Title{}));
    EXPECT_EQ(group.parts[2].part, show::LayoutPart(show::LayoutPart::Guest{2}));
    EXPECT_FALSE(group.parts[2].in_portrait);
    EXPECT_FALSE(group.parts[2].shot);
}

TEST_F(Moves, TheBackingOfABandIsFoundByItsPerson) {
    auto person = add(0, "Ann", show::SourceType::Camera, "dev0");
    add(0, "Band");
    // Band and backing both point at the same person, so band_of alone cannot tell them apart. The
    // backing flag decides, and the answer is row 0, index 2.
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.band_of = person.id; });
    add(0, "Backing");
    app::edit_shot_copy(model, 0, 2, [&](app::Shot& shot_copy) { shot_copy.band_of = person.id; });
    app::edit_shot_copy(model, 0, 2, [&](app::Shot& shot_copy) { shot_copy.backing = true; });
    EXPECT_EQ(model.backing_shot_of(person.id), (std::pair<std::size_t, std::size_t>{0, 2}));
    // The search starts from the person. The band's own id has nothing pointing at it and finds
    // nothing.
    EXPECT_FALSE(model.backing_shot_of(at(0, 1).id));
}

}  // namespace
}  // namespace show_model_test

namespace show_model_test {
namespace {

TEST_F(Groups, DuplicatingAGroupKeepsPeopleAndCamerasAndCopiesPictures) {
    auto cam = add(0, "Cam", show::SourceType::Camera, "dev0");
    auto title = add(0, "Title");
    auto guest = add(0, "Guest page", show::SourceType::BrowserSource, "https://x");
    model.add_group(app::LayoutGroup{
        .name = "Main + PiP",
        .parts = {app::GroupPart{.part = show::LayoutPart::Host{}, .shot = cam.id, .banner = title.id},
                  app::GroupPart{.part = show::LayoutPart::Guest{1}, .shot = guest.id},
                  app::GroupPart{.part = show::LayoutPart::Title{}, .shot = title.id}}});
    // The title is used twice, as the host's banner and as the title part. It must be copied once
    // and both uses sent to that copy, so the row grows from three shots to four. A copy for each
    // use would make five, and editing one would leave the other behind.
    model.duplicate_layout_group(model.layout_groups[0].id, 0);
    ASSERT_EQ(model.layout_groups.size(), 2u);
    // A reference into the model's list, good as long as no group is added or removed before the
    // last use.
    const auto& copy = model.layout_groups[1];
    EXPECT_EQ(copy.name, "Main + PiP 2");
    EXPECT_EQ(copy.parts[0].shot, cam.id);
    EXPECT_EQ(copy.parts[1].shot, guest.id);
    ASSERT_TRUE(copy.parts[0].banner);
    EXPECT_NE(*copy.parts[0].banner, title.id);
    EXPECT_EQ(copy.parts[2].shot, copy.parts[0].banner);  // one copy for both references
    EXPECT_EQ(model.layers[0].shots.size(), 4u);
    EXPECT_EQ(model.group_to_stage_when_created(), copy.id);
    EXPECT_EQ(services.last_status(), "\u201cMain + PiP 2\u201d: a copy of \u201cMain + PiP\u201d, to change on its own.");
}

}  // namespace
}  // namespace show_model_test
