// The prepare panel's crop editor, fill row and buttons, the crop section and its fit row, with
// pointer drags replayed over real frames.
#include "panel_frames.h"

#include "app/ui/crop_editor.h"
#include "app/ui/mask_controls.h"
#include "app/ui/picture_texts.h"

#include <gtest/gtest.h>

namespace picture_panels_test {
namespace {

namespace txt = app::texts::picture;
using show::Crop;

// Draws the crop editor over real frames. The body given to `frames` holds `this` and writes
// `view` on every frame, so a rig has to stay where it was built: a copy would go on drawing into
// the first one.
struct CropEditorRig {
    app::PrepareState state;
    app::ui::CropEditorView view;
    PanelFrames frames{[this] { view = app::ui::crop_editor(state, 1920, 1080); }};

    // The source size and aspect are set before the first frame because that frame fills `view`,
    // which drag() and the tests read straight after construction.
    CropEditorRig(app::SourceSize source, bool keep_aspect = false) {
        state.source_size = source;
        state.keep_aspect = keep_aspect;
        state.aspect = 1.777778f;
        frames.frame();
    }
    // `dx` and `dy` count source pixels; the view's scales turn them into screen distance, so -480
    // here means 480 off the crop. The start point follows the crop now in `state`, so a test may
    // set the crop and drag without a frame between.
    void drag(const std::string& handle, float dx, float dy) {
        const auto from = app::ui::crop_drag_point(view, state.crop, handle);
        // A failed ASSERT_TRUE returns from drag() alone; the test that called it goes on to its
        // own checks with the crop undragged.
        ASSERT_TRUE(from);
        frames.runner.drag(ImVec2(from->first, from->second), ImVec2(dx * view.scale_x, dy * view.scale_y),
                           frames.body, frames.drawn);
    }
};

TEST(CropEditorPanel, DragsReplayedOverFrames) {
    CropEditorRig wide({1920, 1080}, true);
    ASSERT_TRUE(wide.view.handles);
    // The kept width becomes 1920 - 480 = 1440. The locked ratio makes the height 1440 / 1.777778
    // = 810, so 270 comes off the bottom although the pointer moved only sideways.
    wide.drag("rb", -480, 0);
    EXPECT_EQ(wide.state.crop, (Crop{0, 480, 0, 270}));  // 1440 × 810, the top unchanged

    CropEditorRig free({1920, 1080});
    // A handle pulled far past the opposite side stops with one pixel kept each way: left 1919 of
    // 1920, top 1079 of 1080.
    free.drag("lt", 100000, 100000);
    EXPECT_EQ(free.state.crop, (Crop{1919, 0, 1079, 0}));
    free.state.crop = {};
    free.drag("rb", -100000, -100000);
    EXPECT_EQ(free.state.crop, (Crop{0, 1919, 0, 1079}));

    // Moving the body keeps the box's size, here 1000 × 500. The move stops at the picture's edge,
    // so left + right stays 920 and top + bottom stays 580 while the whole remainder goes to one
    // side.
    free.state.crop = {100, 820, 100, 480};
    free.drag("body", 5000, -5000);
    EXPECT_EQ(free.state.crop, (Crop{920, 0, 0, 580}));
}

TEST(CropEditorPanel, NoHandlesWithoutASourceSize) {
    CropEditorRig unknown({0, 0});
    EXPECT_FALSE(unknown.view.handles);
    // The drag goes to the runner directly, since drag() would first ask for a handle's point and
    // there are no handles here.
    unknown.frames.runner.drag(ImVec2(unknown.view.x + 2, unknown.view.y + 2), ImVec2(50, 50), unknown.frames.body,
                               unknown.frames.drawn);
    EXPECT_EQ(unknown.state.crop, Crop{});
}

TEST(CropEditorPanel, ResetKeepAspectAndZoom) {
    CropEditorRig rig({1920, 1080});
    // With nothing cropped the reset button is off, and its hover says why instead of describing
    // the reset.
    EXPECT_FALSE(rig.frames.item(txt::reset_crop).enabled);
    EXPECT_EQ(rig.frames.item(txt::reset_crop).hover, txt::nothing_cropped);
    // The ratio in the hover is the state's aspect at two decimals, 1.777778 as 1.78, and it is
    // shown while the lock is still off.
    EXPECT_EQ(rig.frames.item(txt::keep_aspect).hover,
              "Locks the crop box to a 1.78:1 ratio (the shot's output box when known, else 16:9) while dragging.");
    // A change made straight to the state reaches the drawn items with the next frame, so one has
    // to run before they are read.
    rig.state.crop.left = 10;
    rig.frames.frame();
    EXPECT_TRUE(rig.frames.item(txt::reset_crop).enabled);
    EXPECT_EQ(rig.frames.item(txt::reset_crop).hover, "Back to the whole picture. Now: L10 R0 T0 B0 of 1920×1080.");
    rig.frames.frame({txt::reset_crop});
    EXPECT_EQ(rig.state.crop, Crop{});

    // The typed number is the width to keep: 960 leaves 960 to cut, 480 a side. The height follows
    // as 540 at 16:9, so 270 goes from top and bottom, even with `keep_aspect` off.
    rig.frames.frame({}, {{"crop_zoom", 960}});
    EXPECT_EQ(rig.state.crop, (Crop{480, 480, 270, 270}));
    rig.frames.frame({txt::keep_aspect});
    EXPECT_TRUE(rig.state.keep_aspect);
}

TEST(PictureFitPanel, ShapeWarnings) {
    struct Case {
        app::SourceSize source;
        const char* want;  // null: no warning
    };
    // `want` is compared with the start of the message only. 1950 / 1080 is 1.806 against the
    // frame's 1.778, about 1.6 % off, so it passes without a warning. A source side of zero has no
    // shape to compare and gives none either.
    const Case cases[] = {
        {{1920, 1080}, nullptr},
        {{1440, 1080}, "1440×1080 (4:3) in a 1920×1080 (16:9) frame. This picture is taller than the frame."},
        {{2560, 1080}, "2560×1080 (2.39:1) in a 1920×1080 (16:9) frame. This picture is wider than the frame."},
        {{1950, 1080}, nullptr},  // under 2 %
        {{0, 1080}, nullptr},
    };
    for (const auto& c : cases) {
        const auto warning = app::ui::shape_warning(c.source, 1920, 1080);
        // An absent warning is read as an empty text, which fails the comparison instead of
        // reading an empty optional.
        if (c.want) EXPECT_TRUE(warning.value_or("").starts_with(c.want)) << warning.value_or("");
        else EXPECT_FALSE(warning) << c.source.width;
    }
    // A frame without a height gives no warning, though 4:3 against 1920×1080 does.
    EXPECT_FALSE(app::ui::shape_warning({1440, 1080}, 1920, 0));
}

TEST(PictureFitPanel, SolidColorStartsBlackAgain) {
    show::FillMode fill = show::FillMode::SolidColor{{255, 0, 0}};
    PanelFrames frames([&] { app::ui::fill_mode_row(fill); });
    frames.frame();
    EXPECT_TRUE(frames.item(txt::solid_color).selected);
    // Pressing the kind that is already selected is not ignored: it replaces the red with a new
    // black fill.
    frames.frame({txt::solid_color});
    EXPECT_EQ(fill, (show::FillMode{show::FillMode::SolidColor{{0, 0, 0}}}));
    frames.frame({txt::blurred_copy});
    EXPECT_EQ(fill, (show::FillMode{show::FillMode::BlurredCopy{}}));
}

TEST(PrepareButtons, PictureFilesArePreparedOthersCroppedByObs) {
    app::PrepareState state;
    state.source_path = "/pictures/a.png";
    state.crop = {1, 2, 3, 4};
    for (bool picture_file : {true, false}) {
        // The body assigns `answers` anew on each frame, so an answer lasts for the frame of its
        // press. The request is therefore checked before Cancel is pressed, and is gone after it.
        app::PrepareAnswers answers;
        PanelFrames frames([&] { answers = app::ui::prepare_buttons(picture_file, state); });
        const char* label = picture_file ? txt::save_prepared : txt::apply_crop;
        frames.frame();
        EXPECT_TRUE(frames.drawn.has(label));
        EXPECT_FALSE(frames.drawn.has(picture_file ? txt::apply_crop : txt::save_prepared));
        frames.frame({label});
        ASSERT_TRUE(answers.request);
        EXPECT_EQ(answers.request->crop, state.crop);
        EXPECT_EQ(answers.request->source_path, state.source_path);
        frames.frame({txt::cancel});
        EXPECT_TRUE(answers.cancel);
        EXPECT_FALSE(answers.request);
    }
}

TEST(CropSection, TitleNoteAndFitToTheFrame) {
    // Keeps 1920 - 480 = 1440 by 1080, which is 4:3, so in a 16:9 frame the bars fall at the
    // sides.
    Crop crop{240, 240, 0, 0};
    std::optional<app::ui::CropContext> context = app::ui::CropContext{{1920, 1080}, 1920, 1080};
    bool color = false;
    PanelFrames frames([&] { app::ui::crop_section("shot_crop", crop, context, color); });
    frames.frame({txt::crop_on});  // opens the section
    EXPECT_TRUE(frames.drawn.has(
        "Keeps 1440×1080, which is not the frame's shape — filling the frame with it leaves bars at the sides."));
    // A press counts for one frame, as frame() replaces the whole set, so the section's own label
    // is listed again beside the button inside it. The fit keeps the width and takes 1080 - 810 =
    // 270 from the height, half at each end.
    frames.frame({txt::crop_on, txt::crop_to_frame});
    EXPECT_EQ(crop, (Crop{240, 240, 135, 135}));  // 1440 × 810: 16:9
    frames.frame({txt::crop_on});
    EXPECT_FALSE(frames.drawn.has(txt::crop_to_frame));  // the frame's shape now: no note

    // 1919 × 1080 is about 0.05 % off 16:9, so the note stays away, yet the title still says a
    // crop is on because one side is not zero.
    crop = {1, 0, 0, 0};  // under 2 %
    frames.frame({txt::crop_on});
    EXPECT_TRUE(frames.drawn.find(txt::crop_on, "section"));
    EXPECT_FALSE(frames.drawn.has(txt::crop_to_frame));

    crop = {};
    frames.frame();
    EXPECT_TRUE(frames.drawn.find(txt::crop, "section"));

    crop = {0, 0, 5, 0};
    color = true;
    frames.frame({txt::crop_on});
    EXPECT_TRUE(frames.drawn.has(txt::color_crop_note));
    frames.frame({txt::crop_on, txt::clear_crop});
    EXPECT_EQ(crop, Crop{});
}

TEST(CropSection, NotesTable) {
    struct Case {
        Crop crop;
        app::SourceSize source;
        float frame_w, frame_h;
        std::optional<std::string> want;
    };
    // The second row keeps 1080 - 540 = 540 of the height, wider than the frame, so its bars go
    // top and bottom instead of at the sides. A crop that keeps nothing, or a frame without a
    // width, gets no note.
    const Case cases[] = {
        {{240, 240, 135, 135}, {1920, 1080}, 1920, 1080, std::nullopt},
        {{0, 0, 270, 270}, {1920, 1080}, 1920, 1080,
         "Keeps 1920×540, which is not the frame's shape — filling the frame with it leaves bars top and bottom."},
        {{1920, 0, 0, 0}, {1920, 1080}, 1920, 1080, std::nullopt},  // nothing kept
        {{4294967295u, 5, 0, 0}, {1920, 1080}, 1920, 1080, std::nullopt},  // the sum saturates
        {{240, 240, 0, 0}, {1920, 1080}, 0, 1080, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ui::crop_shape_note(c.crop, {c.source, c.frame_w, c.frame_h}), c.want) << c.crop.left;
    // Unknown source size: Crop to frame shape does nothing.
    EXPECT_EQ(app::ui::crop_to_frame_shape({240, 240, 0, 0}, {0, 0}, 1920, 1080), (Crop{240, 240, 0, 0}));
}

}  // namespace
}  // namespace picture_panels_test
