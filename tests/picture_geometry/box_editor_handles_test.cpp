// The box editor's crop and mask handles: the handle drags with the 5 % kept and proportional
// sharing, sliding the kept window, keeping the frame's shape, the turn angle's snapping, where
// the turn handle stands, and the mask's size and body drags. Movements that are not numbers
// never reach the values.
#include "app/ui/box_editor_handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using show::CropFraction;
using show::CropHandle;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

void expect_crop(const CropFraction& got, const CropFraction& want, const char* what) {
    EXPECT_NEAR(got.left, want.left, 1e-4f) << what;
    EXPECT_NEAR(got.right, want.right, 1e-4f) << what;
    EXPECT_NEAR(got.top, want.top, 1e-4f) << what;
    EXPECT_NEAR(got.bottom, want.bottom, 1e-4f) << what;
}

TEST(BoxEditorCropHandles, HandleDragsMoveTheirSidesAndKeepFivePercent) {
    // The picture is 400 × 225 points.
    struct Case {
        const char* what;
        CropFraction crop;
        CropHandle handle;
        float dx, dy;
        CropFraction want;
    };
    const Case cases[] = {
        {"cl right by a quarter", {}, CropHandle::Left, 100, 0, {0.25f, 0, 0, 0}},
        {"cr left by a tenth", {}, CropHandle::Right, -40, 0, {0, 0.1f, 0, 0}},
        {"ct down by a fifth", {}, CropHandle::Top, 0, 45, {0, 0, 0.2f, 0}},
        {"crb moves right and bottom together", {}, CropHandle::BottomRight, -40, -45, {0, 0.1f, 0, 0.2f}},
        {"cl past the far edge shares 0.95 in proportion", {0, 0.1f, 0, 0}, CropHandle::Left, 600, 0,
         {0.95f * 1.0f / 1.1f, 0.95f * 0.1f / 1.1f, 0, 0}},
        {"clt past the bottom-right corner keeps 5 % both ways", {0, 0.5f, 0, 0.5f}, CropHandle::TopLeft, 800, 800,
         {0.95f / 1.5f, 0.95f * 0.5f / 1.5f, 0.95f / 1.5f, 0.95f * 0.5f / 1.5f}},
        {"a NaN movement changes nothing", {0.1f, 0.2f, 0.05f, 0}, CropHandle::TopLeft, nan, nan,
         {0.1f, 0.2f, 0.05f, 0}},
        {"an infinite movement changes nothing", {0.1f, 0, 0, 0}, CropHandle::Left,
         std::numeric_limits<float>::infinity(), 0, {0.1f, 0, 0, 0}},
    };
    for (const auto& c : cases)
        expect_crop(app::crop_after_handle(c.crop, c.handle, c.dx, c.dy, 400, 225, std::nullopt), c.want, c.what);
}

TEST(BoxEditorCropHandles, KeepingTheFrameShapeRefitsAfterEachDrag) {
    const app::CropRefit refit{1920, 1080, 16.0f / 9.0f};
    const auto kept = app::crop_after_handle({}, CropHandle::Left, 100, 0, 400, 225, refit);
    const float w = (1 - kept.left - kept.right) * 1920, h = (1 - kept.top - kept.bottom) * 1080;
    EXPECT_NEAR(w / h, 16.0f / 9.0f, 1e-3f);
    EXPECT_NEAR(kept.right, 0, 1e-5f);  // anchored on the side opposite the handle
    // Without it, width and height change independently.
    const auto free = app::crop_after_handle({}, CropHandle::Left, 100, 0, 400, 225, std::nullopt);
    EXPECT_NEAR(free.top + free.bottom, 0, 1e-6f);
}

TEST(BoxEditorCropHandles, TheKeptWindowSlidesWithinThePictureAtItsSize) {
    const CropFraction crop{0.25f, 0.25f, 0, 0.5f};
    expect_crop(app::crop_after_move(crop, 40, 0, 400, 200), {0.35f, 0.15f, 0, 0.5f}, "a tenth right");
    expect_crop(app::crop_after_move(crop, 4000, 4000, 400, 200), {0.5f, 0, 0.5f, 0}, "stops at the edge");
    expect_crop(app::crop_after_move(crop, nan, 20, 400, 200), {0.25f, 0.25f, 0.1f, 0.4f}, "NaN moves nothing");
}

TEST(BoxEditorCropHandles, TheKeptWindowAndItsAreas) {
    const app::ScreenRect p{100, 50, 400, 200};
    const auto k = app::crop_kept_window(p, {0.25f, 0.25f, 0, 0});
    EXPECT_FLOAT_EQ(k.x, 200);
    EXPECT_FLOAT_EQ(k.w, 200);
    const auto areas = app::crop_handle_areas(k);
    EXPECT_EQ(areas[0].handle, CropHandle::Left);
    EXPECT_FLOAT_EQ(areas[0].rect.x, 191);
    EXPECT_FLOAT_EQ(areas[7].rect.x, 391);  // crb centred on K's bottom-right corner
    EXPECT_FLOAT_EQ(areas[7].rect.y, 241);
    ASSERT_TRUE(app::crop_move_area(k));
    EXPECT_FLOAT_EQ(app::crop_move_area(k)->w, 182);
    // 18 points wide: no move area.
    EXPECT_FALSE(app::crop_move_area({0, 0, 18, 100}));
}

// A pointer `degrees` clockwise from straight up, 100 points from the centre.
float at_angle(float degrees, bool side = true) {
    const float a = degrees * 0.017453292f;
    return app::turn_angle(side, 100 * std::sin(a), -100 * std::cos(a));
}

TEST(BoxEditorMaskHandles, TheTurnSnapsToWholeDegreesAndPullsToFortyFives) {
    struct Case {
        float pointer;
        float want;
    } const cases[] = {{0, 0}, {47.5f, 45}, {48.5f, 49}, {42.2f, 45}, {41.4f, 41}, {90, 90}, {180, 180}, {-179.6f, 180},
                       {-100.4f, -100}, {-133, -135}, {10.4f, 10}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(at_angle(c.pointer), c.want) << c.pointer;
    // With the handle behind the shape, the pointer straight down means unturned.
    EXPECT_FLOAT_EQ(app::turn_angle(false, 0, 100), 0);
    EXPECT_FLOAT_EQ(app::turn_angle(false, 0, -100), 180);
    // Within a point of the centre, or an offset that is not a number: no turn.
    EXPECT_FLOAT_EQ(app::turn_angle(true, 0.5f, 0.5f), 0);
    EXPECT_FLOAT_EQ(app::turn_angle(true, nan, 10), 0);
}

TEST(BoxEditorMaskHandles, TheTurnHandleStandsAboveBelowOrInside) {
    const app::ScreenRect area{0, 0, 400, 300};
    show::MaskFit fit;
    fit.size = 0.5f;
    // Room above: 18 points above the top of an ellipse of half height 50.
    const auto above = app::mask_turn_handle_place(show::MaskShape::Ellipse, fit, {100, 100, 200, 200}, area);
    EXPECT_TRUE(above.side);
    EXPECT_FLOAT_EQ(above.at.y, 200 - 50 - 18);
    // Near the top of the area: below the shape, flag clear.
    fit.y = -0.4f;
    const auto below = app::mask_turn_handle_place(show::MaskShape::Ellipse, fit, {100, 0, 200, 200}, area);
    EXPECT_FALSE(below.side);
    EXPECT_GT(below.at.y, below.centre.y);
    // Filling the area top to bottom: inside, 18 points below its top.
    fit = {};
    const auto inside = app::mask_turn_handle_place(show::MaskShape::Rounded, fit, {0, 0, 400, 300}, area);
    EXPECT_TRUE(inside.side);
    EXPECT_FLOAT_EQ(inside.at.y, 150 - (150 - 18));
}

TEST(BoxEditorMaskHandles, SizeAndBodyDragsAreHeld) {
    EXPECT_NEAR(app::mask_size_after_drag(0.5f, 10, 10, 200, 100), 0.65f, 1e-6f);
    EXPECT_FLOAT_EQ(app::mask_size_after_drag(0.1f, -100, -100, 200, 100), 0.05f);
    EXPECT_FLOAT_EQ(app::mask_size_after_drag(0.9f, 500, 0, 200, 100), 1.0f);
    EXPECT_FLOAT_EQ(app::mask_size_after_drag(0.5f, nan, nan, 200, 100), 0.5f);
    show::MaskFit fit;
    app::mask_move_after_drag(fit, 5000, -20, 200, 100);
    EXPECT_FLOAT_EQ(fit.x, 0.5f);
    EXPECT_FLOAT_EQ(fit.y, -0.2f);
    app::mask_move_after_drag(fit, nan, nan, 200, 100);
    EXPECT_FLOAT_EQ(fit.x, 0.5f);
    EXPECT_FLOAT_EQ(fit.y, -0.2f);
}

}  // namespace
