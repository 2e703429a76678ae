/*
 * Checks how a placement becomes a rectangle, and what is derived from such rectangles: resizing,
 * the crop that fills a box, the band near a box's bottom edge and whether a placement has moved.
 * Most tests walk a table of hand-worked cases; the others call the function directly. Boxes come
 * back with a position whose meaning depends on their anchor, so the anchored cases are turned
 * into left and top edges before they are compared. No state passes between the tests, so their
 * order does not matter.
 */
#include "show_records/box_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using show::Placement;

// The default tolerance suits fractions of the frame. Rectangles in frame units need a wider one,
// because neighbouring floats near 1920 are already about 1e-4 apart.
void expect_rect(const show::NormRect& got, const show::NormRect& want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.w, want.w, tolerance);
    EXPECT_NEAR(got.h, want.h, tolerance);
}

// The box's rectangle in frame units, derived by the one edge rule.
show::NormRect edges(const show::PlacedBox& box) { return {show::box_left(box), show::box_top(box), box.w, box.h}; }

// The anchor flags read left, right, top, bottom. A lower third is held by its bottom edge alone,
// a corner by its two sides, and a Custom by left and top. The corner kind is the one that does
// not crop to fill.
TEST(PlacementBoxes, AnchoredBoxes) {
    struct Case {
        const char* name;
        Placement placement;
        float w, h;
        show::NormRect rect;  // left, top, width, height in frame units
        show::BoxAnchor anchor;
        bool crop_to_fill;
    };
    using show::Corner;
    // The lower third is 0.18 × 1080 = 194.4 high in both frames, so its height follows the
    // shorter side, and its bottom edge lies at 0.9 of the frame height. A corner's size is held
    // to 0.05..1 and its inset to the room left: 900 becomes 1000 - 500 = 500. A Custom keeps its
    // left edge and loses width instead, so 0.9 leaves 100 of 500, but at least 0.01 of the frame
    // remains even where that reaches past the edge.
    const Case cases[] = {
        {"fullscreen", Placement::Fullscreen{}, 1920, 1080, {0, 0, 1920, 1080}, {}, true},
        {"lower third", Placement::LowerThird{}, 1920, 1080, {96, 777.6f, 1728, 194.4f}, {false, false, false, true}, true},
        {"lower third, tall frame", Placement::LowerThird{}, 1080, 1920, {54, 1728 - 194.4f, 972, 194.4f},
         {false, false, false, true}, true},
        {"corner top right", Placement::Corner{Corner::TopRight, 0.25f, {40, 40}}, 1920, 1080, {1400, 40, 480, 270},
         {false, true, true, false}, false},
        {"corner size too small", Placement::Corner{Corner::TopLeft, 0.01f, {0, 0}}, 1000, 1000, {0, 0, 50, 50},
         {true, false, true, false}, false},
        {"corner size too big: no room for the inset", Placement::Corner{Corner::BottomRight, 1.5f, {40, 40}}, 1000, 1000,
         {0, 0, 1000, 1000}, {false, true, false, true}, false},
        {"negative inset", Placement::Corner{Corner::TopLeft, 0.5f, {-10, -10}}, 1000, 1000, {0, 0, 500, 500},
         {true, false, true, false}, false},
        {"inset past the room", Placement::Corner{Corner::TopLeft, 0.5f, {900, 10}}, 1000, 1000, {500, 10, 500, 500},
         {true, false, true, false}, false},
        {"custom past the right edge", Placement::Custom{0.9f, 0, 0.5f, 0.5f}, 1000, 1000, {900, 0, 100, 500},
         {true, false, true, false}, true},
        {"custom left of the frame", Placement::Custom{-0.2f, 0, 0.5f, 0.5f}, 1000, 1000, {0, 0, 500, 500},
         {true, false, true, false}, true},
        {"custom without width", Placement::Custom{0.1f, 0, 0, 0.5f}, 1000, 1000, {100, 0, 10, 500},
         {true, false, true, false}, true},
        {"custom at the right edge: the minimum wins", Placement::Custom{1, 0, 0.5f, 0.5f}, 1000, 1000,
         {1000, 0, 10, 500}, {true, false, true, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = show::anchored_box(c.placement, c.w, c.h);
        expect_rect(edges(box), c.rect, 1e-3f);
        EXPECT_EQ(box.anchor, c.anchor);
        EXPECT_EQ(box.crop_to_fill, c.crop_to_fill);
    }
}

TEST(PlacementBoxes, CentredBoxes) {
    // The centre is (0.9 + 0.5 / 2) × 1000 = 1150, outside the frame: here a Custom is neither
    // moved nor cut, whereas the anchored form would trim its width to 100.
    auto box = show::centred_box(Placement::Custom{0.9f, 0.1f, 0.5f, 0.2f}, 1000, 1000);
    EXPECT_NEAR(box.x, 1150, 1e-3);
    EXPECT_NEAR(box.y, 200, 1e-3);
    EXPECT_NEAR(box.w, 500, 1e-3);
    EXPECT_NEAR(box.h, 200, 1e-3);
    EXPECT_EQ(box.anchor, show::BoxAnchor{});

    // Same box as the anchored top-right case: left 1400 plus half of 480 gives 1640, top 40 plus
    // half of 270 gives 175.
    box = show::centred_box(Placement::Corner{show::Corner::TopRight, 0.25f, {40, 40}}, 1920, 1080);
    EXPECT_NEAR(box.x, 1640, 1e-3);
    EXPECT_NEAR(box.y, 175, 1e-3);
    EXPECT_EQ(box.anchor, show::BoxAnchor{});
    EXPECT_FALSE(box.crop_to_fill);

    // A Custom with a position that is not a number is placed like the other kinds.
    box = show::centred_box(Placement::Custom{NAN, 0, 0.5f, 0.5f}, 1000, 1000);
    // The position falls back to 0, so the centre is half the width of 500.
    EXPECT_NEAR(box.x, 250, 1e-3);
}

TEST(PlacementBoxes, NormalisedRectangles) {
    expect_rect(show::normalised_rect(Placement::Fullscreen{}, 1920, 1080), {0, 0, 1, 1});
    // A Custom placement comes back as stored, even outside 0.01..1.
    expect_rect(show::normalised_rect(Placement::Custom{0.2f, 0.3f, 1.7f, 0.001f}, 1920, 1080), {0.2f, 0.3f, 1.7f, 0.001f});
    // The anchored pixels divided by the frame: 96 / 1920, 777.6 / 1080, 1728 / 1920 and 194.4 /
    // 1080.
    expect_rect(show::normalised_rect(Placement::LowerThird{}, 1920, 1080), {0.05f, 0.72f, 0.9f, 0.18f});
}

TEST(PlacementBoxes, ResizeAroundCentre) {
    struct Case {
        show::NormRect from;
        float step;
        show::NormRect to;
    };
    // The step is added to the width and the height follows the old shape. In the second case the
    // centre at 1.0 would put the left edge at 0.875, so the box slides back to 0.75. In the
    // third, 0.6 wide asks for 1.08 high, and both are divided by 1.08 to fit. In the fourth, 0.01
    // is raised to 0.05 around the centre 0.53. A box without width has no shape to follow and
    // stays as it is.
    const Case cases[] = {
        {{0.4f, 0.4f, 0.2f, 0.2f}, 0.05f, {0.375f, 0.375f, 0.25f, 0.25f}},
        {{0.9f, 0.4f, 0.2f, 0.2f}, 0.05f, {0.75f, 0.375f, 0.25f, 0.25f}},
        {{0, 0, 0.5f, 0.9f}, 0.1f, {0, 0, 0.6f / 1.08f, 1}},
        {{0.5f, 0.5f, 0.06f, 0.06f}, -0.05f, {0.505f, 0.505f, 0.05f, 0.05f}},
        {{0.5f, 0.5f, 0, 0.2f}, 0.05f, {0.5f, 0.5f, 0, 0.2f}},
    };
    for (const auto& c : cases) expect_rect(show::resize_around_centre(c.from, c.step), c.to);
}

TEST(PlacementBoxes, EffectiveCrop) {
    using K = show::SourceType;
    const Placement square = Placement::Custom{0.25f, 0, 0.5625f, 1};  // 1080 x 1080 on 1920 x 1080
    struct Case {
        const char* name;
        show::CropInputs shot;
        std::uint32_t sw, sh;
        show::Crop crop;
    };
    // Crop sides read left, right, top, bottom. A square from 1920 × 1080 loses (1920 - 1080) / 2
    // = 420 on each side. With 100 already cut from both, 1720 remain and 320 more go from each,
    // again 420. The tall video keeps 1080 × 9 / 16 = 607.5 rows, and half of the other 1312.5
    // rounds to 656.
    const Case cases[] = {
        {"video in a square box", {K::Video, true, {}, square}, 1920, 1080, {420, 420, 0, 0}},
        {"tall video in a wide box", {K::Video, true, {}, Placement::Fullscreen{}}, 1080, 1920, {0, 0, 656, 656}},
        {"own crop widened", {K::Camera, true, {100, 100, 0, 0}, square}, 1920, 1080, {420, 420, 0, 0}},
        {"corner keeps the crop", {K::Video, true, {5, 0, 0, 0}, Placement::Corner{}}, 1920, 1080, {5, 0, 0, 0}},
        {"image with a fill keeps its crop", {K::Image, false, {}, Placement::Fullscreen{}}, 1080, 1920, {}},
        {"image without a fill is widened", {K::Image, true, {}, Placement::Fullscreen{}}, 1080, 1920, {0, 0, 656, 656}},
        {"title never", {K::Title, true, {1, 2, 3, 4}, square}, 1920, 1080, {1, 2, 3, 4}},
        {"nothing left visible", {K::Video, true, {1000, 1000, 0, 0}, square}, 1920, 1080, {1000, 1000, 0, 0}},
        {"same shape", {K::Video, true, {}, Placement::Fullscreen{}}, 1920, 1080, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto crop = show::effective_crop(c.shot, 1920, 1080, c.sw, c.sh);
        EXPECT_EQ(crop, c.crop);
    }
}

// With no band area given, the band spans the box's width and 0.22 of its height, as the small PiP
// shows: 0.2 × 0.22 = 0.044. The caps apply afterwards, and the bottom edge stays in place.
TEST(PlacementBoxes, BandUnderAPerson) {
    // A person filling the frame: width capped at 0.42 and centred, height at 0.09, bottom-aligned.
    expect_rect(show::band_under({0, 0, 1, 1}, std::nullopt), {0.29f, 0.91f, 0.42f, 0.09f});
    // A small PiP: 0.2 × 0.044 at its bottom edge, uncapped.
    expect_rect(show::band_under({0.7f, 0.1f, 0.2f, 0.2f}, std::nullopt), {0.7f, 0.256f, 0.2f, 0.044f});
    // A band area of the whole box, then capped.
    expect_rect(show::band_under({0.1f, 0.1f, 0.3f, 0.05f}, std::array<float, 4>{0, 0, 1, 1}), {0.1f, 0.1f, 0.3f, 0.05f});
    // A size that is not a number takes the limit.
    const auto r = show::band_under({0, 0, NAN, 1}, std::nullopt);
    EXPECT_EQ(r.w, 0.42f);
}

// The comparison is between rectangles, not kinds, so Fullscreen equals a Custom covering the
// whole frame. A difference of 0.0007 is still tolerated and one of 0.0009 is not.
TEST(PlacementBoxes, PlacementMovedBeyondTheTolerance) {
    const Placement a = Placement::Custom{0.1f, 0.1f, 0.2f, 0.2f};
    EXPECT_FALSE(show::placement_moved(a, Placement::Custom{0.1007f, 0.1f, 0.2f, 0.2f}));
    EXPECT_TRUE(show::placement_moved(a, Placement::Custom{0.1009f, 0.1f, 0.2f, 0.2f}));
    EXPECT_FALSE(show::placement_moved(Placement::Fullscreen{}, Placement::Custom{0, 0, 1, 1}));
}

}  // namespace
