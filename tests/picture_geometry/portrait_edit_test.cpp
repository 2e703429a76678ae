// The tall picture's arithmetic: a moved box keeps its size inside the frame, a resized one
// keeps its top-left corner and a minimum, a pan follows the pointer, and values that are not
// numbers never leave the canvas.
#include "app/ui/portrait_edit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::Point2;

void expect_point(Point2 got, Point2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
}

TEST(PortraitMove, TheBoxStaysInsideTheFrameWithItsSize) {
    const float nan = std::nanf("");
    struct Case {
        Point2 d, want_min;
    };
    const Case cases[] = {
        {{-0.5f, 0}, {0, 0.2f}},        // past the left edge
        {{0, -0.9f}, {0.1f, 0}},        // past the top
        {{0.9f, 0.9f}, {0.7f, 0.5f}},   // past the right and the bottom: the max corner at 1
        {{0.05f, 0.1f}, {0.15f, 0.3f}},
        {{nan, nan}, {0.1f, 0.2f}},     // not numbers: the box stays
    };
    for (const auto& c : cases) {
        const auto [min, max] = app::portrait_move({0.1f, 0.2f}, {0.4f, 0.7f}, c.d);
        expect_point(min, c.want_min);
        expect_point(max, {c.want_min.x + 0.3f, c.want_min.y + 0.5f});
    }
}

TEST(PortraitResize, AMinimumOfSixByThreeHundredthsAndNeverPastTheFrame) {
    const float nan = std::nanf("");
    struct Case {
        Point2 d, want_max;
    };
    const Case cases[] = {
        {{-1, -1}, {0.16f, 0.23f}},
        {{2, 2}, {1, 1}},
        {{0.1f, -0.1f}, {0.5f, 0.6f}},
        {{nan, nan}, {0.16f, 0.23f}},
    };
    for (const auto& c : cases) {
        const auto [min, max] = app::portrait_resize({0.1f, 0.2f}, {0.4f, 0.7f}, c.d);
        expect_point(min, {0.1f, 0.2f});
        expect_point(max, c.want_max);
    }
}

TEST(PortraitPan, ThePictureFollowsThePointerWithinItsTravel) {
    // Travel 0.1 of the canvas: moving 0.05 pans halfway.
    expect_point(app::portrait_pan({0, 0}, {0.05f, 0.05f}, {0.1f, 0}), {0.5f, 0});
    expect_point(app::portrait_pan({0.8f, 0}, {0.05f, 0}, {0.1f, 0}), {1, 0});
    expect_point(app::portrait_pan({0.2f, -0.3f}, {0.05f, 0.05f}, {0.00005f, 0.00005f}), {0.2f, -0.3f});
    expect_point(app::portrait_pan({0.2f, 0}, {std::nanf(""), 0}, {0.1f, 0.1f}), {0.2f, 0});
}

TEST(PortraitCanvas, ATileIsClampedIntoTheCanvasAndLabelsStepDown) {
    app::PictureTile tile;
    tile.min = {-0.2f, std::nanf("")};
    tile.max = {0.5f, 1.5f};
    const auto [min, max] = app::tile_on_canvas(tile, {10, 20}, {90, 160});
    expect_point(min, {10, 20});
    expect_point(max, {55, 180});
    // Two labels that would overlap: the second sits below the first, unless it would pass
    // the canvas bottom.
    const std::vector<std::pair<Point2, Point2>> placed{{{0, 0}, {50, 14}}};
    expect_point(app::place_label({10, 5}, {40, 14}, placed, 200), {10, 21});
    expect_point(app::place_label({10, 190}, {40, 14}, {{{0, 185}, {50, 14}}}, 200), {10, 190});
    // A part picked: targets equal by part kind, and by number for guests.
    app::PortraitTarget a{app::PortraitTarget::Tag::Part, show::LayoutPart{show::LayoutPart::Guest{2}}, {}};
    app::PortraitTarget b = a;
    EXPECT_EQ(a, b);
    b.part = show::LayoutPart{show::LayoutPart::Guest{3}};
    EXPECT_NE(a, b);
}

}  // namespace
