// Mask outlines over a picture on screen, and the border line pulled inside them.
#include "app/ui/mask_outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using show::MaskShape;

constexpr app::EdgeRect wide{0, 0, 200, 100};

show::MaskFit fit_of(float size = 1, float x = 0, float y = 0, float corner = 0.16f, float rotation = 0) {
    show::MaskFit fit;
    fit.size = size, fit.x = x, fit.y = y, fit.corner = corner, fit.rotation = rotation;
    return fit;
}

TEST(MaskOutline, PointCountsAndBoundsPerShape) {
    struct Case {
        MaskShape shape;
        std::size_t points;
        float min_x, min_y, max_x, max_y;
    };
    const Case cases[] = {
        {MaskShape::Ellipse, 48, 0, 0, 200, 100},
        {MaskShape::Rounded, 52, 0, 0, 200, 100},
        {MaskShape::Pill, 52, 0, 0, 200, 100},
        {MaskShape::None, 52, 0, 0, 200, 100},
        // As high as the shorter half side allows.
        {MaskShape::Circle, 52, 50, 0, 150, 100},
        // Exactly 2r wide, lobes up and tip down.
        {MaskShape::Heart, 51, 50, 4.2893f, 150, 95.7107f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const auto outline = app::mask_outline(c.shape, fit_of(), wide);
        EXPECT_EQ(outline.points.size(), c.points);
        EXPECT_NEAR(outline.min.x, c.min_x, 1e-3f);
        EXPECT_NEAR(outline.min.y, c.min_y, 1e-3f);
        EXPECT_NEAR(outline.max.x, c.max_x, 1e-3f);
        EXPECT_NEAR(outline.max.y, c.max_y, 1e-3f);
    }
    const auto heart = app::mask_outline(MaskShape::Heart, fit_of(), wide);
    EXPECT_NEAR(heart.points[0].y, 100 / 2 + 45.7107f, 1e-3f);  // the tip comes first, at the bottom
}

TEST(MaskOutline, SizeIsHeldAndTinyPicturesKeepHalfAPoint) {
    const auto none = app::mask_outline(MaskShape::Ellipse, fit_of(0), wide);
    const auto least = app::mask_outline(MaskShape::Ellipse, fit_of(0.02f), wide);
    EXPECT_FLOAT_EQ(none.max.x, least.max.x);
    const auto big = app::mask_outline(MaskShape::Ellipse, fit_of(1.5f), wide);
    EXPECT_FLOAT_EQ(big.max.x, 200);
    const auto tiny = app::mask_outline(MaskShape::Ellipse, fit_of(), {10, 10, 10.2f, 10.2f});
    EXPECT_NEAR(tiny.max.x - tiny.min.x, 1.0f, 1e-4f);
    // No points at all: an empty rectangle.
    app::MaskOutline empty;
    EXPECT_TRUE(empty.points.empty());
}

TEST(MaskOutline, CornersOffsetAndRotation) {
    // Corner 0: each arc's 13 points sit on its corner.
    const auto square = app::mask_outline(MaskShape::Rounded, fit_of(1, 0, 0, 0), wide);
    for (int k = 0; k < 13; ++k) {
        EXPECT_NEAR(square.points[k].x, 200, 1e-4f);
        EXPECT_NEAR(square.points[k].y, 100, 1e-4f);
    }
    // Corner 1 is a pill.
    const auto round = app::mask_outline(MaskShape::Rounded, fit_of(1, 0, 0, 1), wide);
    const auto pill = app::mask_outline(MaskShape::Pill, fit_of(), wide);
    for (std::size_t i = 0; i < pill.points.size(); ++i) {
        EXPECT_NEAR(round.points[i].x, pill.points[i].x, 1e-4f);
        EXPECT_NEAR(round.points[i].y, pill.points[i].y, 1e-4f);
    }
    // x 0.5 puts the centre on the right edge.
    const auto moved = app::mask_outline(MaskShape::Ellipse, fit_of(0.5f, 0.5f), wide);
    EXPECT_NEAR((moved.min.x + moved.max.x) / 2, 200, 1e-3f);
    // A quarter turn makes a wide ellipse tall; a circle ignores it.
    const auto turned = app::mask_outline(MaskShape::Ellipse, fit_of(1, 0, 0, 0.16f, 90), wide);
    EXPECT_NEAR(turned.max.x - turned.min.x, 100, 1e-2f);
    EXPECT_NEAR(turned.max.y - turned.min.y, 200, 1e-2f);
    const auto circle = app::mask_outline(MaskShape::Circle, fit_of(1, 0, 0, 0.16f, 45), wide);
    EXPECT_NEAR(circle.max.x - circle.min.x, 100, 1e-3f);
    // A rotation that is not a number turns nothing.
    const auto nan_turn = app::mask_outline(MaskShape::Ellipse, fit_of(1, 0, 0, 0.16f, std::nanf("")), wide);
    EXPECT_FLOAT_EQ(nan_turn.max.x, 200);
}

TEST(MaskBorderOutline, WidthIsHeldAndTheLineLiesInside) {
    struct Case {
        float stroke;
        app::EdgeRect rect;
        float width;  // 0: no border
    };
    const Case cases[] = {
        {0.5f, wide, 20},               // held to 0.2 of the shorter side
        {0.1f, wide, 10},
        {0.1f, {0, 0, 2, 2}, 0},        // narrower than half a point
        {0, wide, 0},
        {-1, wide, 0},
        {std::nanf(""), wide, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stroke);
        auto fit = fit_of();
        fit.stroke = c.stroke;
        // A pill's corners are wider than the line, so every point lies half a line inside.
        const auto border = app::mask_border_outline(MaskShape::Pill, fit, c.rect);
        if (c.width == 0) {
            EXPECT_FALSE(border);
            continue;
        }
        ASSERT_TRUE(border);
        EXPECT_FLOAT_EQ(border->width, c.width);
        for (const auto& p : border->points) {
            EXPECT_GE(p.x, c.width / 2 - 1e-3f);
            EXPECT_LE(p.x, 200 - c.width / 2 + 1e-3f);
            EXPECT_GE(p.y, c.width / 2 - 1e-3f);
            EXPECT_LE(p.y, 100 - c.width / 2 + 1e-3f);
        }
    }
}

TEST(MaskBorderOutline, RepeatedPointsAreDropped) {
    // With corner 0 each corner's 13 points coincide: four points are left, one per corner.
    auto fit = fit_of(1, 0, 0, 0);
    fit.stroke = 0.1f;
    const auto border = app::mask_border_outline(MaskShape::Rounded, fit, wide);
    ASSERT_TRUE(border);
    ASSERT_EQ(border->points.size(), 4u);
    EXPECT_NEAR(border->points[0].x, 195, 1e-3f);
    EXPECT_NEAR(border->points[0].y, 95, 1e-3f);
    // The ellipse's last point does not repeat its first.
    fit.stroke = 0.05f;
    EXPECT_EQ(app::mask_border_outline(MaskShape::Ellipse, fit, wide)->points.size(), 48u);
}

}  // namespace
