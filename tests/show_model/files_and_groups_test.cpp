// Files reaching shots (chosen, dropped or picked in the Library), the layout group the rows
// panel may change, where a group's next part of its own goes, and the source sizes asked of OBS.
#include "show_model/fixture.h"
#include "app/show/edited_copies.h"
#include "support/temp_dir.h"

#include <stb_image_write.h>

#include <cmath>

namespace show_model_test {
namespace {

using media::MediaKind;
using show::SourceType;

// The extension is what follows the last dot of the last path component. The dot in
// "clips.mp4/readme" belongs to a folder and is ignored, and ".mp4" is a bare name with no
// extension, while "._clip.mp4" still has one. Bytes that are not valid UTF-8 give no kind instead
// of an error.
TEST(MediaKindOf, GoesByTheLowerCasedExtensionOfTheLastComponent) {
    const std::vector<std::pair<std::string, std::optional<MediaKind>>> cases = {
        {"/shows/clip.MP4", MediaKind::Video},  {"a/b/intro.ts", MediaKind::Video},
        {"song.Flac", MediaKind::Audio},        {"take.aiff", MediaKind::Audio},
        {"still.TIFF", MediaKind::Picture},     {"logo.webp", MediaKind::Picture},
        {"words.txt", MediaKind::Text},         {"notes.md", std::nullopt},
        {"film.mpeg", std::nullopt},            {"photo.heic", std::nullopt},
        {"subs.srt", std::nullopt},             {".mp4", std::nullopt},
        {"no_extension", std::nullopt},         {"clips.mp4/readme", std::nullopt},
        {"trailing.", std::nullopt},            {"bad.\xff\xfe", std::nullopt},
        {"._clip.mp4", MediaKind::Video},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(media::media_kind_of(path), kind) << path;
}

class AttachFile : public ShowFixture {};

TEST_F(AttachFile, ATextFileGoesToTheTextTabAndNothingElseChanges) {
    // The returned copy is the state before the attach, which the last check compares with the
    // stored shot.
    auto shot = add(0, "Intro", SourceType::Video, "/media/old.mp4");
    // False although the file was accepted: the words went to the text tab, and the shot at the
    // target was not changed.
    EXPECT_FALSE(model.attach_file_to_shot(app::FileTarget::shot_at(0, 0), "/media/script.txt"));
    EXPECT_EQ(services.words_loaded, std::vector<std::string>{"/media/script.txt"});
    EXPECT_EQ(at(0, 0), shot);
}

TEST_F(AttachFile, ASolidColourRefusesAPicture) {
    model.add_shot(0, app::Shot::make("Back", SourceType::Image, ""));
    const app::Shot& shot = model.layers[0].shots.back();
    app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.image_mode = show::ImageMode::SolidColor; });
    // Copied after the switch to a solid colour, so the final comparison covers the refused attach
    // alone.
    const auto before = shot;
    model.attach_file_to_shot(app::FileTarget::shot_at(0, 0), "/media/logo.png");
    EXPECT_EQ(services.last_status(), "That shot is a solid color, so a picture has nothing to attach to. Switch it "
                                      "to Picture in Properties first.");
    EXPECT_EQ(at(0, 0), before);
}

TEST_F(AttachFile, AShotTakesThePathAndTheFilesDisplayName) {
    add(0, "Intro", SourceType::Video, "/media/old.mp4");
    // The services recorder answers follow_return_to_looks with this flag, and it is set for the
    // attach that is expected to return true.
    services.live_guests_up = true;
    EXPECT_TRUE(model.attach_file_to_shot(app::FileTarget::shot_at(0, 0), "/media/opening-titles.mov"));
    EXPECT_EQ(at(0, 0).source_ref, "/media/opening-titles.mov");
    // The expected name comes from the same service the model is given, so the test does not fix
    // how a path becomes a name.
    EXPECT_EQ(at(0, 0).name, services.media_display_name("/media/opening-titles.mov"));
    EXPECT_TRUE(obs.calls.empty());  // the caller pushes it
}

// A draft keeps its kind when that kind can hold the file: a picture fits a slide show and a lower
// third, so both stay. Otherwise the kind comes from the extension, so a title given an mp3
// becomes audio. An extension with no known kind is taken as video, which turns the image draft
// given "a.unknown" into a video.
TEST_F(AttachFile, TheDraftsKindFollowsTheFileUnlessItTakesItAlready) {
    struct Case {
        SourceType draft_kind;
        show::AudioCaptureMode audio_mode;
        std::string file;
        SourceType kind_after;
    };
    const std::vector<Case> cases = {
        {SourceType::Video, show::AudioCaptureMode::File, "a.png", SourceType::Image},
        {SourceType::SlideShow, show::AudioCaptureMode::File, "a.png", SourceType::SlideShow},
        {SourceType::LowerThird, show::AudioCaptureMode::File, "a.jpg", SourceType::LowerThird},
        {SourceType::Title, show::AudioCaptureMode::File, "a.mp3", SourceType::Audio},
        {SourceType::Audio, show::AudioCaptureMode::MicInput, "a.wav", SourceType::Audio},
        {SourceType::Image, show::AudioCaptureMode::File, "a.mkv", SourceType::Video},
        {SourceType::Image, show::AudioCaptureMode::File, "a.unknown", SourceType::Video},
    };
    for (const auto& c : cases) {
        app::ShotDraft draft;
        draft.shot = app::Shot::make("", c.draft_kind, "");
        draft.shot.audio_capture_mode = c.audio_mode;
        // Starting a draft replaces the one from the previous case, so no kind or path carries
        // over.
        model.start_draft(draft);
        model.attach_file_to_shot(app::FileTarget::draft(), "/media/" + c.file);
        const auto& after = model.shot_draft()->shot;
        EXPECT_EQ(after.source_type, c.kind_after) << c.file;
        EXPECT_EQ(after.source_ref, "/media/" + c.file);
        // Holds for the kept kinds too: attaching a file settles the kind even when it does not
        // change it.
        EXPECT_TRUE(model.shot_draft()->kind_chosen);
        // The microphone case is the one that tests this. Its kind was audio already, yet the
        // capture mode must still move to File for the path to be what plays.
        if (c.kind_after == SourceType::Audio) EXPECT_EQ(after.audio_capture_mode, show::AudioCaptureMode::File);
    }
}

// A shot already in a row takes the file's display name even over "Intro"; a draft with a name
// typed in does not.
TEST_F(AttachFile, TheDraftKeepsANameOfItsOwn) {
    app::ShotDraft draft;
    draft.shot = app::Shot::make("My opener", SourceType::Video, "");
    model.start_draft(draft);
    model.attach_file_to_shot(app::FileTarget::draft(), "/media/clip.mp4");
    EXPECT_EQ(model.shot_draft()->shot.name, "My opener");
}

// Three ways to have no shot: a target that names nothing, an index past the end of the row, and
// the draft target while no draft is open. All return false and say nothing in the status line.
TEST_F(AttachFile, NoTargetOrAMissingShotChangesNothing) {
    EXPECT_FALSE(model.attach_file_to_shot(app::FileTarget{}, "/media/clip.mp4"));
    EXPECT_FALSE(model.attach_file_to_shot(app::FileTarget::shot_at(0, 3), "/media/clip.mp4"));
    EXPECT_FALSE(model.attach_file_to_shot(app::FileTarget::draft(), "/media/clip.mp4"));
    EXPECT_TRUE(services.statuses.empty());
}

class PendingPick : public ShowFixture {
protected:
    void pick(const std::string& path, MediaKind kind) { model.pick_for_placing(app::PendingPick{path, kind}); }
};

TEST_F(PendingPick, ABoxTakesThePickAsContentAndAPlainShotAsItsMedia) {
    add(0, "Plain", SourceType::Video);
    model.add_shot(0, app::Shot::make("Box", SourceType::Image, ""));
    const app::Shot& box = model.layers[0].shots.back();
    // The label is what turns an image shot into a box. Without it the pick would go the way of
    // the plain shot.
    app::edit_shot_copy(model, box.id, [&](app::Shot& edited) { edited.box_label = "Guest 1"; });

    pick("/media/a.png", MediaKind::Picture);
    // The first argument is the row and the last the shot index, so this lands on shot 1 of row 0,
    // recorded as "0/1".
    model.place_pending_pick(0, 1, 1);
    pick("/media/b.mp4", MediaKind::Video);
    model.place_pending_pick(0, 1, 0);

    EXPECT_EQ(services.box_contents, std::vector<std::string>{"0/1 /media/a.png"});
    EXPECT_EQ(services.media_set, std::vector<std::string>{"0/0 /media/b.mp4"});
    // The Library selection is told once for each placed pick.
    EXPECT_EQ(services.library_follows.size(), 2u);
    EXPECT_FALSE(model.pending_pick());

    // Placing uses the pick up, so a second click on the same shot must not set its media again.
    model.place_pending_pick(0, 1, 0);  // nothing picked
    EXPECT_EQ(services.media_set.size(), 1u);
}

TEST_F(PendingPick, ARowClickMakesASlotAndATextPickMakesATitleDraft) {
    app::ShotDraft draft;
    draft.shot = app::Shot::make("", SourceType::Video, "");
    // The recorder only notes that a slot was asked for and opens no draft, so the test starts one
    // for the text to land in.
    model.start_draft(draft);
    pick("/media/words.txt", MediaKind::Text);
    model.place_pending_pick(1, 0, 0);
    EXPECT_EQ(services.slots_added, std::vector<std::size_t>{1});
    EXPECT_EQ(model.shot_draft()->shot.source_type, SourceType::Title);
    EXPECT_EQ(services.words_loaded, std::vector<std::string>{"/media/words.txt"});
}

// On a 1920 by 1080 canvas the card is 0.42 of the height, 453.6 pixels. Its own shape, 1080 by
// 1920, makes it 255.15 pixels wide, which is about 0.133 of the canvas width. It stands 20 pixels
// from the right and bottom edges.
TEST_F(PendingPick, AJoinCardStandsInTheLowerRightCorner) {
    test_support::TempDir dir;
    const auto path = (dir.path() / "Join card.png").string();
    std::vector<std::uint8_t> pixels(1080 * 1920 * 3, 255);
    // The card's proportions come from the file, so a real image has to be on disk. The last
    // argument is the length of a row in bytes, three for each pixel.
    ASSERT_TRUE(stbi_write_png(path.c_str(), 1080, 1920, 3, pixels.data(), 1080 * 3));

    app::ShotDraft draft;
    draft.shot = app::Shot::make("", SourceType::Image, "");
    model.start_draft(draft);
    pick(path, MediaKind::Picture);
    model.place_pending_pick(0, 0, 0);

    const auto* box = std::get_if<show::Placement::Custom>(&model.shot_draft()->shot.placement.value);
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->h_pct, 0.42f);
    // The first ratio is the card's width to height, the second the canvas's height to width; the
    // second is needed because the two fractions are taken of different lengths.
    EXPECT_NEAR(box->w_pct, (1080.0f / 1920.0f) * (1080.0f / 1920.0f) * 0.42f, 1e-6);
    EXPECT_NEAR(box->x_pct + box->w_pct, 1.0f - 20.0f / 1920.0f, 1e-6);
    EXPECT_NEAR(box->y_pct + box->h_pct, 1.0f - 20.0f / 1080.0f, 1e-6);

    // A portrait canvas puts it on the left; a card that cannot be read keeps the placement.
    obs.canvas = {1080.0f, 1920.0f};
    // Restarting from the untouched draft drops the placement the first pick gave, so the portrait
    // result cannot be left over from it.
    model.start_draft(draft);
    pick(path, MediaKind::Picture);
    model.place_pending_pick(0, 0, 0);
    box = std::get_if<show::Placement::Custom>(&model.shot_draft()->shot.placement.value);
    ASSERT_TRUE(box);
    // On the portrait canvas 0.24 of 1920 is 460.8 pixels, close to the height the card has on the
    // landscape one.
    EXPECT_FLOAT_EQ(box->h_pct, 0.24f);
    EXPECT_NEAR(box->x_pct, 20.0f / 1080.0f, 1e-6);

    model.start_draft(draft);
    // The folder in this path was never created, so the file cannot be opened.
    pick((dir.path() / "missing" / "Join card.png").string(), MediaKind::Picture);
    model.place_pending_pick(0, 0, 0);
    EXPECT_EQ(model.shot_draft()->shot.placement, draft.shot.placement);
}

class GroupsForChange : public ShowFixture {
protected:
    // Makes row 0 a layout group, pins it, then has the model provide the custom rows. The id is
    // handed back instead of a reference, so callers look the group up again after later changes.
    app::ShotId group_on_row_zero() {
        model.make_layer_a_group(0);
        const auto id = model.layout_groups.back().id;
        model.pin_group(id);
        model.ensure_custom_layers();
        return id;
    }
};

TEST_F(GroupsForChange, ThePinnedGroupIsACopyUnlessNothingIsPinnedOrItIsOnAir) {
    EXPECT_FALSE(model.pinned_group_for_change());
    EXPECT_EQ(services.last_status(), "Click a group first.");

    const auto id = group_on_row_zero();
    auto copy = model.pinned_group_for_change();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id, id);

    // layout_group_on_program is answered from this set, so the insert alone puts the group on air
    // as far as the model can tell.
    services.groups_on_program.insert(id);
    EXPECT_FALSE(model.pinned_group_for_change());
    EXPECT_EQ(services.last_status(), "\"" + copy->name + "\" is on air. Take another group first.");

    // Cleared so that the check below sees only what the stale pin reports, which is nothing: a
    // pin that names no group fails quietly, unlike having no pin.
    services.statuses.clear();
    model.pin_group(app::ShotId::new_v4());  // names no group
    EXPECT_FALSE(model.pinned_group_for_change());
    EXPECT_TRUE(services.statuses.empty());
}

TEST_F(GroupsForChange, TheFirstUnfilledCustomRowIsTheFirstWhosePartHoldsNoShot) {
    group_on_row_zero();
    const auto custom_rows = model.custom_part_layers(model.selected_group_row());
    ASSERT_FALSE(custom_rows.empty());
    EXPECT_EQ(model.first_unfilled_row_layer(), custom_rows.front());

    // Filling every custom row leaves none: the "parts of its own" refusal rests on that.
    for (auto row : custom_rows) {
        auto shot = add(row, "Part", SourceType::Image);
        // A custom row counts as filled through the group's part, not through its list of shots,
        // so the new shot is also handed to the part.
        model.set_group_part_shot(row, shot.id);
    }
    EXPECT_EQ(model.first_unfilled_row_layer(), std::nullopt);
}

class SourceSizes : public ShowFixture {};

TEST_F(SourceSizes, StagedShotsWithAnItemAreAskedOnce) {
    auto first = add(0, "One", SourceType::Video);
    // Being staged is not enough to be asked about: until the shot has an item in OBS there is
    // nothing to ask for.
    model.put_in_preview(0, first.id);
    model.push_group_transforms();
    EXPECT_TRUE(obs.calls_of("set_item_transforms").empty());  // no item in "Korvane A" yet

    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.item_a = 41; });
    model.push_group_transforms();
    // The second push repeats the first with no answer in between. The request already made must
    // be remembered, or each push would send another.
    model.push_group_transforms();
    auto asked = obs.calls_of("set_item_transforms");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->item_a, 41);

    // A shot whose size is known is not asked again, nor is anything asked without OBS.
    auto second = add(0, "Two", SourceType::Video);
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.item_a = 42; });
    model.put_on_program(0, second.id);
    // The count stays at one for two different reasons: first there is no connection, then the
    // size is already known. The size has to be noted before the push that follows the reconnect.
    obs.connected = false;
    model.push_group_transforms();
    EXPECT_EQ(obs.calls_of("set_item_transforms").size(), 1u);
    obs.connected = true;
    model.note_source_size(second.id, {1920, 1080});
    model.push_group_transforms();
    EXPECT_EQ(obs.calls_of("set_item_transforms").size(), 1u);
}

TEST_F(SourceSizes, TheWalkOverTheRowsEndsAtTheFirstEmptyPreview) {
    model.push_layer();
    const auto last = model.layers.size() - 1;
    auto on_last = add(last, "Later", SourceType::Video);
    // The item is set so that its absence cannot explain the empty result; the walk stopping at
    // row 0 is the only reason left.
    app::edit_shot_copy(model, last, 0, [&](app::Shot& shot_copy) { shot_copy.item_a = 7; });
    model.put_in_preview(last, on_last.id);
    model.push_group_transforms();  // row 0 is plain with nothing in Preview
    EXPECT_TRUE(obs.calls_of("set_item_transforms").empty());
}

TEST_F(SourceSizes, APlainShotSelectedStillAsksForThePinnedGroupOnly) {
    model.make_layer_a_group(0);
    auto& group = model.layout_groups.back();
    model.push_layer();
    const auto plain = model.layers.size() - 1;
    // This shot is put neither in Preview nor on Program, so a request for it can only come
    // through the group's part.
    auto held = add(plain, "Held", SourceType::Video);
    app::edit_shot_copy(model, plain, 0, [&](app::Shot& shot_copy) { shot_copy.item_a = 9; });
    app::GroupPart part;
    part.part = show::LayoutPart::Custom{};
    part.shot = held.id;
    app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) { edited.parts.push_back(part); });
    model.select_shot(plain, 0);

    model.push_group_transforms(group.id);  // focused, not pinned: the lone plain shot wins
    EXPECT_TRUE(obs.calls_of("set_item_transforms").empty());
    model.pin_group(group.id);
    model.push_group_transforms();
    EXPECT_EQ(obs.calls_of("set_item_transforms").size(), 1u);
}

}  // namespace
}  // namespace show_model_test
