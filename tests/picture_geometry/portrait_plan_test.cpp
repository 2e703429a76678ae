// The portrait picture plan from a tile stack: layers cut at their tile's box and the frame,
// windows narrowed with them, inputs renamed for the scene side, the background first.
#include "app/ui/portrait_plan.h"
#include "obs/portrait_scenes.h"

#include <gtest/gtest.h>

namespace {

using app::PlanTile;
using app::PlanTileLayer;

// Layer boxes are fractions of the whole canvas, not of their tile: a left edge of 0.5 lands at
// 540 = 0.5 × 1080 although the tile is 1.2 wide. A layer with nothing left after the cut gets no
// entry, such as the one that starts at 1.1, past the frame, and the one without height.
TEST(PortraitPlan, LayersAreCutAtTheFrameAndTheirBoxWithTheirWindowsNarrowedAlike) {
    // The tile itself reaches past the frame, to 1.2, so here it is the frame's edge that cuts.
    PlanTile tile{{0, 0, 1.2f, 1}, 3, {}, std::string("page.html")};
    tile.layers = {
        PlanTileLayer{"over the edge", {0.5f, 0, 1.5f, 0.5f}, {0, 0, 1, 1}},
        PlanTileLayer{"outside", {1.1f, 0, 1.3f, 0.5f}, {0, 0, 1, 1}},
        PlanTileLayer{"flat", {0, 0.2f, 1, 0.2f}, {0, 0, 1, 1}},
        PlanTileLayer{"inside", {0, 0.5f, 1, 1}, {0.1f, 0.2f, 0.9f, 0.8f}},
    };
    auto plan = app::portrait_plan_from_tiles({tile}, {}, std::nullopt);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].source, "over the edge");
    EXPECT_FLOAT_EQ(plan[0].frame_rect[0], 540);
    EXPECT_FLOAT_EQ(plan[0].frame_rect[2], 540) << "cut at x = 1080";
    EXPECT_FLOAT_EQ(plan[0].frame_rect[3], 960);
    // The box from 0.5 to 1.5 is cut at 1, so the window's right edge drops from 1 to (1 - 0.5) /
    // (1.5 - 0.5) = 0.5.
    EXPECT_FLOAT_EQ(plan[0].visible_part[2], 0.5f);
    EXPECT_EQ(plan[0].page_file, std::optional<std::string>("page.html"));
    EXPECT_EQ(plan[1].source, "inside");
    EXPECT_FLOAT_EQ(plan[1].frame_rect[1], 960);
    EXPECT_FLOAT_EQ(plan[1].visible_part[0], 0.1f);
    EXPECT_FLOAT_EQ(plan[1].visible_part[3], 0.8f);
}

TEST(PortraitPlan, SideInputsAndTheBackgroundEntry) {
    PlanTile tile{{0, 0, 1, 1}, 2, {PlanTileLayer{"Cam", {0, 0, 1, 1}, {0, 0, 1, 1}}}, std::nullopt};
    // It answers for row 2 and "Cam" alone, so the new name in the plan shows that the tile's row
    // number and the layer's source both reached it.
    auto rename = [](std::size_t row, const std::string& input) -> std::optional<std::string> {
        if (row == 2 && input == "Cam") return "Cam view B";
        return std::nullopt;
    };
    auto plan = app::portrait_plan_from_tiles({tile}, rename, std::string("/tmp/grey.png"));
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].source, "Korvane Portrait Background");
    EXPECT_EQ(plan[0].image_file, std::optional<std::string>("/tmp/grey.png"));
    EXPECT_EQ(plan[0].frame_rect, (std::array<float, 4>{0, 0, 1080, 1920}));
    EXPECT_EQ(plan[1].source, "Cam view B");
    EXPECT_TRUE(app::portrait_plan_from_tiles({}, {}, std::nullopt).empty());
}

// When the box and the kept part of the source have one shape, the item is stretched and the scale
// stays 1; otherwise scaleX is the box width over the kept width, 1080 / 1920 = 0.5625. Crops are
// in source pixels: a window from 0.25 to 0.75 of 1920 takes 480 off each side. An empty window
// counts as 1 wide, so the scale is 540 / 1 instead of a division by zero. An image file is
// stretched whatever its shape.
TEST(PortraitPlacing, ItemsFitTheirBoxByShapeAndAskForTheSharperFilterWhenBlownUp) {
    struct Case {
        const char* what;
        obs::PortraitPlanItem item;
        double sw, sh;
        const char* bounds;
        double scale;
        bool sharper;
        int crop_left, crop_right;
    } cases[] = {
        {"same shape, larger", {"a", {}, {}, {0, 0, 1080, 607.5f}, {0, 0, 1, 1}}, 640, 360, "OBS_BOUNDS_STRETCH", 1, true, 0, 0},
        {"same shape, smaller", {"a", {}, {}, {0, 0, 1080, 607.5f}, {0, 0, 1, 1}}, 1920, 1080, "OBS_BOUNDS_STRETCH", 1, false, 0, 0},
        {"other shape", {"a", {}, {}, {0, 0, 1080, 1920}, {0, 0, 1, 1}}, 1920, 1080, "OBS_BOUNDS_NONE", 0.5625, true, 0, 0},
        {"a picture file", {"a", "/x.png", {}, {0, 0, 100, 900}, {0, 0, 1, 1}}, 16, 16, "OBS_BOUNDS_STRETCH", 1, false, 0, 0},
        {"cropped", {"a", {}, {}, {0, 0, 540, 607.5f}, {0.25f, 0, 0.75f, 1}}, 1920, 1080, "OBS_BOUNDS_STRETCH", 1, false, 480, 480},
        {"nothing visible", {"a", {}, {}, {0, 0, 540, 500}, {0.5f, 0, 0.5f, 1}}, 1920, 1080, "OBS_BOUNDS_NONE", 540, false, 960, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto placing = obs::place_portrait_item(c.item, c.sw, c.sh);
        EXPECT_EQ(placing.transform["boundsType"], c.bounds);
        EXPECT_NEAR(placing.transform["scaleX"].get<double>(), c.scale, 1e-4);
        EXPECT_EQ(placing.sharper, c.sharper);
        EXPECT_EQ(placing.transform["cropLeft"].get<double>(), c.crop_left);
        EXPECT_EQ(placing.transform["cropRight"].get<double>(), c.crop_right);
        EXPECT_EQ(placing.transform["alignment"], 5);
    }
}

}  // namespace
