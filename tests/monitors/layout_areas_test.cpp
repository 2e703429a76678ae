// The layout areas over Preview: which boxes there are, where chips and boxes sit on screen, and
// which one the pointer is over.
#include "app/monitors/layout_areas.h"
#include "app/show/edited_copies.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

using show_model_test::ShowFixture;

// The numbers are fractions of the canvas: left, top, width and height. On a 1920 × 1080 canvas a
// width of 0.97 still comes back as 0.97, not as pixels.
show::Placement custom_area(float x, float y, float w, float h) { return show::Placement{show::Placement::Custom{x, y, w, h}}; }

class LayoutAreas : public ShowFixture {
protected:
    // The tests use rows 0 to 2, and staged() indexes model.layers directly, so the rows must
    // exist first.
    void SetUp() override { model.set_layers(std::vector<app::Layer>(3)); }
    // A shot on `row`, staged in Preview.
    const app::Shot& staged(std::size_t row, const std::string& label, show::Placement placement) {
        auto shot = add(row, label);
        const app::Shot& kept = model.layers[row].shots.back();
        // The box label is set as well because it is what the boxes are told apart by in labels().
        app::edit_shot_copy(model, kept.id, [&](app::Shot& edited) { edited.box_label = label; });
        app::edit_shot_copy(model, kept.id, [&](app::Shot& edited) { edited.placement = placement; });
        put_in_preview(row, shot.id);
        return model.layers[row].shots.back();
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const auto& box : app::layout_area_boxes(model, std::nullopt, 1920, 1080)) out.push_back(box.label);
        return out;
    }
};

TEST_F(LayoutAreas, ABoxCoveringTheCanvasHidesTheBackgroundsBox) {
    staged(0, "BACKGROUND", show::Placement{});
    // This area runs from 0.005 to 0.995 both ways, so a margin of half a percent on each side
    // still counts as covering the canvas. The 0.97 width set below leaves 3% free on the right,
    // and the background's box returns.
    staged(1, "SLIDE", custom_area(0.005f, 0.005f, 0.99f, 0.99f));
    EXPECT_EQ(labels(), (std::vector<std::string>{"SLIDE"}));
    app::edit_shot_copy(model, 1, model.layers[1].shots.size() - 1, [&](app::Shot& shot_copy) {
        shot_copy.placement = custom_area(0, 0, 0.97f, 1);
    });
    EXPECT_EQ(labels(), (std::vector<std::string>{"BACKGROUND", "SLIDE"}));
    const auto boxes = app::layout_area_boxes(model, std::nullopt, 1920, 1080);
    ASSERT_TRUE(boxes[1].rect);
    EXPECT_FLOAT_EQ((*boxes[1].rect)[2], 0.97f);
    EXPECT_EQ(boxes[1].row, 1u);
}

TEST_F(LayoutAreas, PlainRowsInPreviewComeInRowOrderBadgesLastThenByPriority) {
    staged(0, "A", show::Placement{});
    staged(1, "B", show::Placement{});
    staged(2, "C", show::Placement{});
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.badge = true; });
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.priority = 5; });
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.priority = 1; });
    // C has priority 1 and B has 5, so the lower number comes first: rows 2, 1. A is a badge and
    // goes last whatever its priority.
    EXPECT_EQ(app::plain_layers_in_preview(model), (std::vector<std::size_t>{2, 1, 0}));
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Interview"; });
    // B now drops out for having nothing staged and C for its group, which leaves only the badge
    // row.
    model.put_in_preview(1, std::nullopt);
    EXPECT_EQ(app::plain_layers_in_preview(model), (std::vector<std::size_t>{0})) << "grouped and unstaged rows give none";
}

TEST(LayoutAreaGeometry, ChipsRunAlongTheTopAndChipsWinThenTheLaterBox) {
    std::vector<app::LayoutAreaBox> boxes(4);
    // A box without a rectangle becomes a chip; one with a rectangle is placed by its fractions of
    // the 640 × 360 picture at (100, 50).
    boxes[0] = {"CAMERA", 0, std::nullopt};
    boxes[1] = {"HOST", 1, std::array<float, 4>{0, 0, 1, 1}};
    boxes[2] = {"GUEST", 2, std::nullopt};
    boxes[3] = {"SLIDE", 3, std::array<float, 4>{0.5f, 0.5f, 1, 1}};
    const auto rects = app::layout_area_rects(boxes, 100, 50, 640, 360);
    EXPECT_FLOAT_EQ(rects[0].x0, 104);
    EXPECT_FLOAT_EQ(rects[0].x1 - rects[0].x0, 64) << "(6 + 2) × 6.5 + 12";
    // Chips start 4 px inside the picture and are 4 px apart: 64 + 4 = 68. HOST lies between the
    // two in the list but has a rectangle, so it takes up no chip space.
    EXPECT_FLOAT_EQ(rects[2].x0, 104 + 68);
    EXPECT_FLOAT_EQ(rects[0].y0, 54);
    EXPECT_FLOAT_EQ(rects[0].y1, 70);
    EXPECT_FLOAT_EQ(rects[3].x0, 420);
    // SLIDE asks for y from 0.5 to 1.5, which would end at 590; it is cut off at the picture's
    // bottom, 50 + 360 = 410.
    EXPECT_FLOAT_EQ(rects[3].y1, 410);
    // The point is inside CAMERA's chip and also inside HOST, which fills the picture and comes
    // later in the list, so the chip wins by being a chip and not by its position.
    EXPECT_EQ(app::hovered_layout_area(rects, 110, 60), 0u) << "the chip over the full box";
    EXPECT_EQ(app::hovered_layout_area(rects, 500, 300), 3u) << "the later of two boxes";
    EXPECT_EQ(app::hovered_layout_area(rects, 420, 230), 3u) << "edges count";
    EXPECT_EQ(app::hovered_layout_area(rects, 200, 300), 1u);
    // The picture begins at x = 100, so one pixel to the left of it hits nothing.
    EXPECT_EQ(app::hovered_layout_area(rects, 99, 300), std::nullopt);
}

}  // namespace
