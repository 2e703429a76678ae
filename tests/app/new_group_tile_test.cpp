// The new-group tile: its box colours cycle host then guests, its size follows the diagram and
// the title's size, and it says what it offers and answers a click.
#include "app/harness/panel_runner.h"
#include "app/ui/layout_diagram.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

TEST(NewGroupTile, BoxesCycleTheHostColourThenTheFourGuestColours) {
    using app::DiagramBoxKind;
    const ImU32 expected[] = {app::diagram_box_colour(DiagramBoxKind::Host, 0),
                              app::diagram_box_colour(DiagramBoxKind::Guest, 1),
                              app::diagram_box_colour(DiagramBoxKind::Guest, 2),
                              app::diagram_box_colour(DiagramBoxKind::Guest, 3),
                              app::diagram_box_colour(DiagramBoxKind::Guest, 4),
                              app::diagram_box_colour(DiagramBoxKind::Host, 0)};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(app::tile_box_colour(i), expected[i]) << "box " << i;
}

TEST(NewGroupTile, ItsSizeHoverAndClick) {
    app_test::Headless context;
    PanelRunner runner{1500, 900, std::nullopt, false};  // the size every App frame of this program uses
    app::ui::Recorder drawn;
    struct Case {
        float w, h;
        float title_size;
    };
    const std::vector<app::TileBox> boxes = {{"Main", 0, 0, 1, 1}, {"1", 0.7f, 0.7f, 0.25f, 0.25f}};
    for (const auto& c : {Case{56, 32, 9.5f}, Case{120, 68, 11}}) {
        ImVec2 size;
        bool clicked = false;
        const auto body = [&] {
            clicked = app::new_group_tile(c.w, c.h, boxes, "Main + PiP");
            size = ImGui::GetItemRectSize();
        };
        runner.frame(body, drawn);
        EXPECT_FLOAT_EQ(size.x, c.w + 12);
        EXPECT_FLOAT_EQ(size.y, c.h + 12 + 2.6f * c.title_size);
        EXPECT_FALSE(clicked);
        const auto* tile = drawn.find("Main + PiP", "tile");
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->hover, "Main + PiP: a new group of empty boxes, each filled with anything");
        drawn.press = {"Main + PiP"};
        runner.frame(body, drawn);
        EXPECT_TRUE(clicked);
    }
}
