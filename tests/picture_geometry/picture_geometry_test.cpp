#include "app/ui/picture_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureGeometry, FitBox) {
    const app::ScreenRect rect{0, 0, 200, 100};
    // A square in a wide rect: centred.
    EXPECT_EQ(app::fit_box(rect, false, {}, 1, 1, 1, 1), (app::ScreenRect{50, 0, 100, 100}));
    // Anchor-aware: against the named edges, centred on an axis without a flag.
    EXPECT_EQ(app::fit_box(rect, true, {false, true, false, false}, 1, 1, 1, 1), (app::ScreenRect{100, 0, 100, 100}));
    EXPECT_EQ(app::fit_box(rect, true, {true, false, false, false}, 1, 1, 1, 1), (app::ScreenRect{0, 0, 100, 100}));
    // Without the anchor-aware flag the flags are not read.
    EXPECT_EQ(app::fit_box(rect, false, {true, false, false, false}, 1, 1, 1, 1), (app::ScreenRect{50, 0, 100, 100}));
    // A wide content in a tall rect sits on the bottom when asked.
    EXPECT_EQ(app::fit_box({0, 0, 100, 200}, true, {false, false, false, true}, 2, 1, 1, 1),
              (app::ScreenRect{0, 150, 100, 50}));
}

TEST(PictureGeometry, RotationFromDrag) {
    // The drag direction that asks for `degrees`, for a handle with the given flag.
    auto towards = [](float degrees, bool flag) {
        const float direction = (degrees - (flag ? 90.0f : -90.0f)) * 3.14159265f / 180.0f;
        return std::pair{100.0f * std::cos(direction), 100.0f * std::sin(direction)};
    };
    EXPECT_EQ(app::rotation_from_drag(true, 0.5f, 0.5f), 0.0f);  // too close to the centre
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        const std::pair<float, float> cases[] = {{46.9f, 45}, {48.2f, 48}, {-43.5f, -45}, {-40.0f, -40}, {0.4f, 0},
                                                 {179.0f, 180}, {-179.0f, 180}, {-170.0f, -170}, {100.4f, 100}};
        for (auto [asked, result] : cases) {
            auto [dx, dy] = towards(asked, flag);
            EXPECT_EQ(app::rotation_from_drag(flag, dx, dy), result) << asked;
        }
    }
    // With the flag set, straight up is no turn and to the right a quarter turn clockwise.
    EXPECT_EQ(app::rotation_from_drag(true, 0, -100), 0.0f);
    EXPECT_EQ(app::rotation_from_drag(true, 100, 0), 90.0f);
    EXPECT_EQ(app::rotation_from_drag(false, 0, 100), 0.0f);
}

TEST(PictureGeometry, TileGridCells) {
    struct Case {
        app::TileSlot slot;
        app::TileCell cell;
    };
    using S = app::TileSlot;
    const Case cases[] = {
        {{S::Whole{}}, {0, 0, 1, 1, false, false}},
        {{S::Wide{}}, {0, 0.18f, 1, 0.4964062f, true, false}},
        {{S::Boxed{}}, {0.08f, 0.2f, 0.86f, 0.46f, true, false}},
        {{S::TopBand{}}, {0.06f, 0.05f, 0.86f, 0.17f, true, false}},
        {{S::LowerBand{}}, {0.04f, 0.62f, 0.86f, 0.78f, true, true}},
        {{S::Grid{false, 1, 2}}, {0, 0.5f, 1, 1, false, false}},
        {{S::Grid{false, 0, 0}}, {0, 0, 1, 1, false, false}},
        {{S::Grid{false, 2, 3}}, {0, 2.0f / 3, 1, 1, false, false}},
        {{S::Grid{false, 3, 4}}, {0.5f, 0.5f, 1, 1, false, false}},
        {{S::Grid{true, 2, 3}}, {0, 0.7482031f, 0.5f, 1, false, false}},
        {{S::Grid{true, 0, 1}}, {0, 0.4964062f, 1, 1, false, false}},
        {{S::Grid{false, 7, 3}}, {0, 0, 1, 1.0f / 3, false, false}},  // past the count: cell 0
    };
    for (const auto& c : cases) {
        const auto got = app::tile_grid_cell(c.slot);
        EXPECT_NEAR(got.min_x, c.cell.min_x, 1e-5);
        EXPECT_NEAR(got.min_y, c.cell.min_y, 1e-5);
        EXPECT_NEAR(got.max_x, c.cell.max_x, 1e-5);
        EXPECT_NEAR(got.max_y, c.cell.max_y, 1e-5);
        EXPECT_EQ(got.fixed_region, c.cell.fixed_region);
        EXPECT_EQ(got.bottom_aligned, c.cell.bottom_aligned);
    }
}

TEST(PictureGeometry, FitTextureSize) {
    app::OwnSizePicture item;
    const app::ScreenRect whole{0, 0, 960, 540};
    EXPECT_EQ(app::fit_texture_size(item, whole, 1920, 960), whole);  // fills its box
    item.own_size = true;
    EXPECT_EQ(app::fit_texture_size(item, whole, 1920, 960), whole);  // size unknown
    item.texture_w = 400;
    item.texture_h = 200;
    EXPECT_EQ(app::fit_texture_size(item, whole, 1920, 960), (app::ScreenRect{380, 220, 200, 100}));
    EXPECT_EQ(app::fit_texture_size(item, {0, 0, 480, 270}, 1920, 960), (app::ScreenRect{190, 110, 100, 50}));
    // A recorded scale counts only for the texture size it was recorded for.
    item.scale = 2.0f;
    item.scale_for_w = 400;
    item.scale_for_h = 200;
    EXPECT_EQ(app::fit_texture_size(item, whole, 1920, 960).w, 400);
    item.scale_for_w = 300;
    EXPECT_EQ(app::fit_texture_size(item, whole, 1920, 960).w, 200);
    // No texture: the source size.
    item = {};
    item.own_size = true;
    item.source_size = std::pair{800u, 400u};
    EXPECT_EQ(app::fit_texture_size(item, whole, 1920, 960).w, 400);
}

}  // namespace
