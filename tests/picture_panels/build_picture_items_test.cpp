// The Build picture the PiP editor opens: which boxes it holds, which is selected, what fills the
// frame, the backdrop and the words over it, masks by kind, and the size asks (once per shot).
#include "app/ui/pip_editor.h"
#include "app/show/edited_copies.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;

// Shared setup for the tests below: they put shots on the model's rows, stage some of them in
// preview, then open the picture on one shot and look at the boxes that come back. Rows are
// counted from 0, and a higher row lies on top of a lower one.
class BuildPicture : public show_model_test::ShowFixture {
protected:
    void SetUp() override {
        ShowFixture::SetUp();
        model.push_layer();  // row 3: a second plain picture row
    }
    // Adds a shot at the end of a row and then gives it its placement in a separate edit. The shot
    // is looked up again after that edit, so the result carries the new placement.
    const app::Shot& shot(std::size_t row, const std::string& name, SourceType kind, show::Placement placement) {
        add(row, name, kind, "/media/" + name);
        const app::Shot& s = model.layers[row].shots.back();
        app::edit_shot_copy(model, s.id, [&](app::Shot& edited) { edited.placement = placement; });
        return model.layers[row].shots.back();
    }
    static show::Placement box(float x, float y, float w, float h) { return show::Placement::Custom{x, y, w, h}; }
    // Opens the picture on the shot at this place in its row. Tests that use index 0 in a loop
    // must therefore empty the row between rounds. With plain_build false the picture is opened as
    // for a tour on other screens, which changes when a shot fills the frame.
    std::optional<app::PipPicture> open_on(std::size_t row, std::size_t index, bool plain_build = true) {
        app::PictureOpen open;
        open.shot = std::pair{row, index};
        open.plain_build = plain_build;
        return app::build_picture_items(model, open);
    }
    // Stills are filed under the shot's input name, not its id. The 64 bytes are 4 × 4 pixels of
    // four bytes each, so the buffer must grow if the size does.
    void still_for(const app::Shot& s) { model.take_still(s.input_name, obs::StillPicture{4, 4, std::vector<std::uint8_t>(64, 200)}); }
};

// Cam is not staged either, yet it gets a box because it is the shot being opened. Slide and Other
// share row 3 and both have boxes of their own, so being staged is all that tells them apart.
TEST_F(BuildPicture, TheOpenedShotAndTheBoxesStagedInPreviewAreItsItems) {
    shot(0, "Cam", SourceType::Camera, box(0.1f, 0.1f, 0.3f, 0.3f));
    const auto staged = shot(3, "Slide", SourceType::Video, box(0.6f, 0.6f, 0.3f, 0.3f));
    shot(3, "Other", SourceType::Video, box(0.5f, 0.5f, 0.2f, 0.2f));
    put_in_preview(3, staged.id);
    const auto picture = open_on(0, 0);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->items.size(), 2u) << "the shot not staged has no box";
    EXPECT_EQ(picture->items[0].name, "Cam");
    EXPECT_EQ(picture->items[1].name, "Slide");
    EXPECT_EQ(picture->selected, 0u);
}

// A shot without a custom box still gets an item, locked in place since it has no box to move.
// Whether it fills the frame depends on placement, kind and plain_build together: a video in a
// corner keeps its corner only in Build, while a title in the same corner fills the frame even
// there.
TEST_F(BuildPicture, AShotWithoutABoxOfItsOwnIsAddedLastAndMayFillTheFrame) {
    struct Case {
        const char* what;
        SourceType kind;
        show::Placement placement;
        bool plain_build;
        bool fills_frame;
    };
    const show::Placement corner = show::Placement::Corner{show::Corner::TopRight, 0.3f, {20, 20}};
    const Case cases[] = {
        {"a full-screen video", SourceType::Video, show::Placement::Fullscreen{}, true, true},
        {"a picture in a corner, in Build", SourceType::Video, corner, true, false},
        {"a title in a corner, in Build", SourceType::Title, corner, true, true},
        {"a picture in a corner, in a tour on other screens", SourceType::Video, corner, false, true},
    };
    for (const auto& c : cases) {
        // Empties the row so that the next case's shot is again at index 0, the one that is
        // opened.
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        shot(0, "It", c.kind, c.placement);
        const auto picture = open_on(0, 0, c.plain_build);
        ASSERT_TRUE(picture) << c.what;
        ASSERT_EQ(picture->items.size(), 1u) << c.what;
        EXPECT_EQ(picture->items[0].fills_frame, c.fills_frame) << c.what;
        EXPECT_TRUE(picture->items[0].place_locked) << c.what;
        EXPECT_EQ(picture->selected, 0u) << c.what;
    }
}

TEST_F(BuildPicture, AWholeCanvasBoxFillsTheFrameOnlyInPlainBuild) {
    shot(0, "Wide", SourceType::Video, box(0, 0, 1, 1));
    // Cropping stays off while a source's size is unknown. With the size noted, the two answers
    // from may_crop below differ only through plain_build.
    model.note_source_size(at(0, 0).id, {1920, 1080});
    auto picture = open_on(0, 0, true);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->items[0].fills_frame);
    EXPECT_FALSE(app::may_crop(picture->items[0])) << "nothing to crop it to";
    picture = open_on(0, 0, false);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->items[0].fills_frame);
    EXPECT_TRUE(app::may_crop(picture->items[0]));
}

// A size click leaves a layout group's shot placed by hand on its group's row, where neither the
// free boxes nor the person rows give it a box: it gets one of its own, to be placed and cropped.
TEST_F(BuildPicture, AShotPlacedByHandOnAGroupsRowGetsABoxOfItsOwn) {
    // The group is set on the row before the shot is added, so the shot has a custom box while its
    // row belongs to a layout group.
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.group = "Show Custom"; });
    shot(3, "Clip", SourceType::Video, box(0.05f, 0.05f, 0.9f, 0.9f));
    model.note_source_size(at(3, 0).id, {640, 360});
    const auto picture = open_on(3, 0);
    ASSERT_TRUE(picture) << "the PiP editor opened nothing";
    ASSERT_EQ(picture->items.size(), 1u);
    const auto& item = picture->items[0];
    EXPECT_EQ(item.name, "Clip");
    EXPECT_EQ(picture->selected, 0u);
    EXPECT_FALSE(item.place_locked) << "placed by hand, it moves";
    EXPECT_FALSE(item.fills_frame) << "its box is its own place";
    EXPECT_TRUE(app::may_crop(item));
    EXPECT_FALSE(picture->backdrop) << "the shot is its own box, not the picture behind it";
}

TEST_F(BuildPicture, WithNothingToSelectTheDraftIsAddedOrNothingOpens) {
    // Left as it is, the request names no shot, so the result depends only on whether the model
    // holds a draft.
    app::PictureOpen open;
    EXPECT_FALSE(app::build_picture_items(model, open)) << "no shot and no draft: the old picture stays";
    model.start_draft(app::ShotDraft{app::Shot::make("", SourceType::Video, "/media/clip.mp4"), 0});
    const auto picture = app::build_picture_items(model, open);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->items.size(), 1u);
    // The draft was made with an empty name, so its item shows "New Shot" instead. The target's
    // tag marks it as the draft and not as a shot on a row.
    EXPECT_EQ(picture->items[0].name, "New Shot");
    EXPECT_EQ(picture->items[0].target.tag, app::ItemTarget::Tag::Draft);
}

// Back is on row 0, the title on row 1 and Top on row 3. Having a still decides which full-screen
// picture becomes the backdrop: first only Back has one, then Top gets its own and takes over
// because it is higher. The title stays in the list of layer pictures although its row is below
// Top's.
TEST_F(BuildPicture, TheBackdropIsTheTopmostFullScreenPictureWithAStillAndWordsLieOverIt) {
    const auto back = shot(0, "Back", SourceType::Video, show::Placement::Fullscreen{});
    const auto top = shot(3, "Top", SourceType::Video, show::Placement::Fullscreen{});
    const auto title = shot(1, "Title", SourceType::Title, show::Placement::Fullscreen{});
    shot(3, "Open", SourceType::Camera, box(0.6f, 0.6f, 0.3f, 0.3f));
    put_in_preview(0, back.id);
    put_in_preview(3, top.id);
    put_in_preview(1, title.id);
    still_for(back);
    // Index 1, because Top was added to row 3 before Open.
    auto picture = open_on(3, 1);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->backdrop);
    EXPECT_EQ(picture->backdrop->shot_id, back.id) << "the row above has no still yet: the search goes down";
    still_for(top);
    picture = open_on(3, 1);
    EXPECT_EQ(picture->backdrop->shot_id, top.id);
    ASSERT_EQ(picture->layer_pictures.size(), 1u);
    EXPECT_EQ(picture->layer_pictures[0].shot_id, title.id);
}

// The kind decides whether a mask is allowed, except for images, where the mode counts too: an
// image file can be masked, a solid colour cannot.
TEST_F(BuildPicture, MasksAreForPicturesOfTheirOwn) {
    struct Case {
        SourceType kind;
        show::ImageMode image;
        bool can_mask;
    };
    const Case cases[] = {{SourceType::Video, show::ImageMode::File, true},
                          {SourceType::ScrollText, show::ImageMode::File, true},
                          {SourceType::Image, show::ImageMode::File, true},
                          {SourceType::Image, show::ImageMode::SolidColor, false},
                          {SourceType::Title, show::ImageMode::File, false},
                          {SourceType::SlideShow, show::ImageMode::File, false}};
    for (const auto& c : cases) {
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        app::edit_shot_copy(model, shot(0, "It", c.kind, box(0.1f, 0.1f, 0.5f, 0.5f)).id, [&](app::Shot& edited) {
            edited.image_mode = c.image;
        });
        const auto picture = open_on(0, 0);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->items[0].can_mask, c.can_mask) << static_cast<int>(c.kind);
    }
}

// Three shots cover the cases: one with a known size, one with an OBS item but no size, and one
// with neither size nor item. Only the second can be asked about, and it is asked although it is
// neither opened nor staged, so the search goes beyond the boxes in the picture.
TEST_F(BuildPicture, EachUnknownSourceSizeIsAskedOnceAndNotAgain) {
    const app::Shot& known = shot(0, "Known", SourceType::Video, box(0.1f, 0.1f, 0.3f, 0.3f));
    app::edit_shot_copy(model, known.id, [&](app::Shot& edited) { edited.item_a = app::ObsItemId{11}; });
    model.note_source_size(known.id, {1280, 720});
    app::edit_shot_copy(model, shot(3, "Unknown", SourceType::Camera, box(0.5f, 0.5f, 0.3f, 0.3f)).id, [&](app::Shot& edited) {
        edited.item_a = app::ObsItemId{12};
    });
    shot(3, "Not in OBS", SourceType::Camera, box(0.5f, 0.5f, 0.3f, 0.3f));
    // Opened twice without an answer in between, which would give two calls if the first ask were
    // not remembered.
    open_on(0, 0);
    open_on(0, 0);
    const auto asks = obs.calls_of("set_item_transforms");
    ASSERT_EQ(asks.size(), 1u) << "OBS never answered, and is not asked again every time";
    EXPECT_EQ(asks[0]->item_a, app::ObsItemId{12});
}

TEST_F(BuildPicture, PicturesComeFromImageFilesElseFromStills) {
    const app::Shot& image = shot(0, "Logo", SourceType::Image, box(0.1f, 0.1f, 0.3f, 0.3f));
    const app::Shot& solid = shot(3, "Colour", SourceType::Image, box(0.1f, 0.1f, 0.3f, 0.3f));
    // The helper gave this shot a media path as well, and the edit leaves it there. The mode alone
    // must keep that path out of the key, which then falls back to the input name.
    app::edit_shot_copy(model, solid.id, [&](app::Shot& edited) { edited.image_mode = show::ImageMode::SolidColor; });
    auto key = app::picture_key(model, image.id, std::nullopt);
    EXPECT_EQ(key.image_path, image.source_ref);
    key = app::picture_key(model, solid.id, std::nullopt);
    EXPECT_FALSE(key.image_path);
    EXPECT_EQ(key.input, solid.input_name);
}

}  // namespace
