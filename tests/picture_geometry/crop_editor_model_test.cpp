// The picture crop editor's drags and Zoom slider, in source pixels.
#include "app/ui/crop_editor_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using app::CropCorner;
using show::Crop;

constexpr app::SourceSize hd{1920, 1080};
constexpr float endless_px = std::numeric_limits<float>::infinity();

TEST(CropEditorDrag, CornersMoveTheirSidesAndKeepOnePixel) {
    struct Case {
        const char* what;
        Crop in;
        CropCorner corner;
        float dx, dy;
        Crop want;
    };
    const Case cases[] = {
        {"lt inward", {}, CropCorner::LeftTop, 100.4f, 50.5f, {100, 0, 51, 0}},
        {"rb inward", {}, CropCorner::RightBottom, -480, -270, {0, 480, 0, 270}},
        {"rt outward stops at the edge", {10, 10, 10, 10}, CropCorner::RightTop, 50, -50, {10, 0, 0, 10}},
        {"lt past the bottom-right keeps one pixel", {}, CropCorner::LeftTop, 1e6f, 1e6f, {1919, 0, 1079, 0}},
        {"rb past the top-left keeps one pixel", {}, CropCorner::RightBottom, -1e6f, -1e6f, {0, 1919, 0, 1079}},
        {"infinite drags keep one pixel", {}, CropCorner::LeftBottom, endless_px, -endless_px, {1919, 0, 0, 1079}},
        {"a drag that is not a number moves nothing", {5, 6, 7, 8}, CropCorner::LeftTop, std::nanf(""), std::nanf(""),
         {5, 6, 7, 8}},
        {"a crop wider than the source is held inside it first", {3000, 0, 0, 0}, CropCorner::RightTop, -10, 0,
         {1919, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::drag_crop_corner(c.in, c.corner, c.dx, c.dy, hd, {}), c.want);
    }
}

TEST(CropEditorDrag, KeepAspectLetsTheWidthLead) {
    const app::AspectLock wide{true, 1.777778f};
    // rb left by 480: 1440 × 810 kept, the top unchanged.
    EXPECT_EQ(app::drag_crop_corner({}, CropCorner::RightBottom, -480, 0, hd, wide), (Crop{0, 480, 0, 270}));
    // lt: the top side follows.
    EXPECT_EQ(app::drag_crop_corner({}, CropCorner::LeftTop, 480, 0, hd, wide), (Crop{480, 0, 270, 0}));
    // The height can't grow past the source: a tall aspect stops at the full height.
    EXPECT_EQ(app::drag_crop_corner({}, CropCorner::RightBottom, -10, 0, hd, {true, 0.5f}), (Crop{0, 10, 0, 0}));
    // An aspect that is no aspect locks nothing.
    EXPECT_EQ(app::drag_crop_corner({}, CropCorner::RightBottom, -480, 0, hd, {true, 0}), (Crop{0, 480, 0, 0}));
    // An unknown source size: nothing moves.
    EXPECT_EQ(app::drag_crop_corner({}, CropCorner::RightBottom, -480, 0, {0, 1080}, wide), (Crop{}));
}

TEST(CropEditorDrag, TheRegionMovesWholeAndStopsAtTheEdges) {
    const Crop kept{100, 820, 100, 480};  // 1000 × 500
    EXPECT_EQ(app::drag_crop_region(kept, 50, -20, hd), (Crop{150, 770, 80, 500}));
    EXPECT_EQ(app::drag_crop_region(kept, 5000, 5000, hd), (Crop{920, 0, 580, 0}));
    EXPECT_EQ(app::drag_crop_region(kept, -5000, -endless_px, hd), (Crop{0, 920, 0, 580}));
    // A crop larger than the source keeps one pixel.
    EXPECT_EQ(app::drag_crop_region({2000, 0, 0, 0}, 0, 0, hd), (Crop{1919, 0, 0, 0}));
}

TEST(CropEditorZoom, RangeAndCentreKept) {
    struct Range {
        std::uint32_t width;
        float min, max;
    };
    for (const auto& r : {Range{1000, 50, 1000}, Range{60, 4, 60}, Range{3, 3, 3}}) {
        const auto range = app::crop_zoom_range({r.width, 100});
        EXPECT_FLOAT_EQ(range.min, r.min) << r.width;
        EXPECT_FLOAT_EQ(range.max, r.max) << r.width;
    }
    // Half the width around the middle; the height follows the old shape, or the aspect.
    EXPECT_EQ(app::zoom_crop({}, 960, hd, {}), (Crop{480, 480, 270, 270}));
    EXPECT_EQ(app::zoom_crop({}, 960, hd, {true, 1.0f}), (Crop{480, 480, 60, 60}));
    // Zooming out near an edge keeps the region inside the source.
    EXPECT_EQ(app::zoom_crop({0, 1720, 0, 880}, 400, hd, {}), (Crop{0, 1520, 0, 680}));
    // A square aspect on a wide source can't be taller than the source.
    EXPECT_EQ(app::zoom_crop({}, 1920, hd, {true, 1.0f}), (Crop{0, 0, 0, 0}));
}

}  // namespace
