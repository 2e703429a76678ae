// Crop fractions kept sound and cut to a shape, and the PiP editor's two steps that keep a
// part's box and crop consistent.
#include "app/pictures/pip_editor_state.h"
#include "crop_expectations.h"
#include "show_records/crop_fit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using show::CropFraction;

TEST(CropNormalForm, SidesAreHeldAndOppositePairsLeaveFivePercent) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        CropFraction in, want;
    };
    const Case cases[] = {
        {{0.6f, 0.6f, 0, 0}, {0.475f, 0.475f, 0, 0}},
        {{0.9f, 0.3f, 0, 0}, {0.7125f, 0.2375f, 0, 0}},
        {{0.5f, 0.45f, 0, 0}, {0.5f, 0.45f, 0, 0}},
        {{-0.2f, 0, 1.5f, 0}, {0, 0, 0.95f, 0}},
        {{inf, 0.1f, std::nanf(""), 0.2f}, {0, 0.1f, 0, 0.2f}},
    };
    for (const auto& c : cases) crop_test::expect_fraction(show::normal_form(c.in), c.want);
}

TEST(CropFitAspect, TheTooLongSideIsShortenedAroundTheCentre) {
    crop_test::expect_fraction(show::fit_aspect({}, 1920, 1080, 1.0f), {0.21875f, 0.21875f, 0, 0});
    // A portrait source for a wide box keeps its width and loses height evenly.
    crop_test::expect_fraction(show::fit_aspect({}, 1080, 1920, 16.0f / 9), {0, 0, 0.341796875f, 0.341796875f});
    // A tall shape narrows the kept right half around its centre.
    crop_test::expect_fraction(show::fit_aspect({0.5f, 0, 0, 0}, 1000, 1000, 0.25f), {0.625f, 0.125f, 0, 0});
    const auto moved = show::fit_aspect({0.8f, 0, 0, 0}, 1000, 1000, 2.0f);
    EXPECT_NEAR(1 - moved.left - moved.right, 0.2f, 1e-5f);
    EXPECT_NEAR(1 - moved.top - moved.bottom, 0.1f, 1e-5f);
    // No shape to cut to: the normal form.
    crop_test::expect_fraction(show::fit_aspect({0.6f, 0.6f, 0, 0}, 0, 1080, 1.0f), {0.475f, 0.475f, 0, 0});
    crop_test::expect_fraction(show::fit_aspect({}, 1920, 1080, std::nanf("")), {});
}

app::PipEditorState editing(show::NormRect box, CropFraction crop, app::PixelSize picture) {
    app::PipEditorState editor;
    editor.editing = app::PipPart{box, crop, std::nullopt, picture, std::nullopt};
    editor.crop_window = true;
    return editor;
}

TEST(PipPictureSize, TheBoxTakesTheKeptPartsShapeInsideTheOldBox) {
    // The middle square of a 1920 × 1080 picture in a box of 960 × 540 canvas pixels: 540 square.
    auto editor = editing({0.25f, 0.25f, 0.5f, 0.5f}, {0.21875f, 0.21875f, 0, 0}, {1920, 1080});
    const auto [x, y] = app::pip_picture_size(editor, 1920, 1080);
    EXPECT_NEAR(x, 0.359375f, 1e-6f);
    EXPECT_NEAR(y, 0.25f, 1e-6f);
    EXPECT_NEAR(editor.editing->box.w, 0.28125f, 1e-6f);
    EXPECT_NEAR(editor.editing->box.h, 0.5f, 1e-6f);
}

TEST(PipPictureSize, ALoadedPictureOfAnotherShapeWinsOverTheStoredSize) {
    auto editor = editing({0, 0, 1, 1}, {}, {1920, 1080});
    editor.editing->texture_size = app::PixelSize{1080, 1920};
    app::pip_picture_size(editor, 1920, 1080);
    EXPECT_NEAR(editor.editing->box.h, 1.0f, 1e-6f);
    EXPECT_NEAR(editor.editing->box.w, 1080.0f * 1080 / 1920 / 1920, 1e-6f);

    // Within 1 % of the stored shape the stored size stands.
    auto close = editing({0, 0, 1, 1}, {}, {1920, 1080});
    close.editing->texture_size = app::PixelSize{1910, 1080};
    app::pip_picture_size(close, 1920, 1080);
    EXPECT_NEAR(close.editing->box.w, 1.0f, 1e-6f);
}

TEST(PipPictureSize, NothingChangesOutsideTheCropWindowOrWithoutAShape) {
    auto editor = editing({0.1f, 0.2f, 0.3f, 0.4f}, {}, {1920, 1080});
    editor.crop_window = false;
    EXPECT_EQ(app::pip_picture_size(editor, 1920, 1080), (std::pair{0.1f, 0.2f}));
    EXPECT_EQ(editor.editing->box, (show::NormRect{0.1f, 0.2f, 0.3f, 0.4f}));

    auto empty_box = editing({0.1f, 0.2f, 0, 0.4f}, {}, {1920, 1080});
    app::pip_picture_size(empty_box, 1920, 1080);
    EXPECT_EQ(empty_box.editing->box, (show::NormRect{0.1f, 0.2f, 0, 0.4f}));

    app::PipEditorState idle;
    EXPECT_EQ(app::pip_picture_size(idle, 1920, 1080), (std::pair{0.0f, 0.0f}));
}

TEST(PipFitCrop, CutsTheCropOnceRememberedAndSquaresTheBox) {
    auto editor = editing({0.1f, 0.1f, 0.5f, 0.3f}, {}, {1920, 1080});
    editor.keep_aspect = true;
    const auto [x, y] = app::pip_fit_crop(editor, 1.0f);
    crop_test::expect_fraction(editor.editing->crop, {0.21875f, 0.21875f, 0, 0});
    ASSERT_TRUE(editor.editing->saved_crop);
    crop_test::expect_fraction(*editor.editing->saved_crop, {});
    EXPECT_NEAR(x, 0.2f, 1e-6f);
    EXPECT_NEAR(y, 0.1f, 1e-6f);
    EXPECT_NEAR(editor.editing->box.w, 0.3f, 1e-6f);
    EXPECT_NEAR(editor.editing->box.h, 0.3f, 1e-6f);

    // A second fit keeps the crop remembered at the start.
    app::pip_fit_crop(editor, 2.0f);
    crop_test::expect_fraction(*editor.editing->saved_crop, {});

    auto locked = editing({0.1f, 0.1f, 0.5f, 0.3f}, {}, {1920, 1080});
    locked.keep_aspect = true;
    locked.crop_locked = true;
    app::pip_fit_crop(locked, 1.0f);
    EXPECT_FALSE(locked.editing->saved_crop);
    EXPECT_EQ(locked.editing->box.w, 0.5f);
}

}  // namespace
