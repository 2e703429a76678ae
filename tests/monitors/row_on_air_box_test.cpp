// A plain row's box over Preview: its label (the trimmed name, "Layer N" without one, long
// names cut to 23 characters and "…"), its place clamped into the caller's bounds, and no box
// when Preview stages nothing there.
#include "app/show/edited_copies.h"
#include "app/monitors/row_on_air_box.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

// The row counts from 0 and the label from 1, so row 2 reads "Layer 3". No-break and ideographic
// spaces are trimmed like plain ones, so a name of nothing else gets the layer's label. Length
// counts characters, not bytes: 24 stay whole, 30 become 23 plus "…". The "Über" case is cut right
// after a space, and that space stays.
TEST(RowBoxLabel, TrimsNamesCutsLongOnesAndNamesTheLayerWithout) {
    const struct {
        std::string name;
        std::size_t row;
        std::string label;
    } cases[] = {
        {"  Intro\u00a0", 0, "Intro"},
        {"", 2, "Layer 3"},
        {" \u3000 ", 0, "Layer 1"},
        {std::string(24, 'a'), 0, std::string(24, 'a')},
        {std::string(30, 'b'), 0, std::string(23, 'b') + "…"},
        {"Über-lange Überschrift für heute", 0, "Über-lange Überschrift …"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::row_box_label(c.name, c.row), c.label) << '"' << c.name << '"';
}

class RowOnAirBox : public show_model_test::ShowFixture {
protected:
    // Three layers make rows 1 and 2 real ones, while row 7 below lies past the end.
    void SetUp() override { model.set_layers(std::vector<app::Layer>(3)); }
};

TEST_F(RowOnAirBox, TheStagedShotsBoxClampedIntoTheBoundsAndNoneWithoutOne) {
    auto shot = add(1, "");
    app::edit_shot_copy(model, 1, 0, [](app::Shot& edited) {
        // Left, top, width and height as fractions of the canvas: the edges are 0.5, -0.25, 1.25
        // and 0.25, so bounds of 0 to 1 pull the top to 0 and the right to 1.
        edited.placement = show::Placement{show::Placement::Custom{0.5f, -0.25f, 0.75f, 0.5f}};
    });
    EXPECT_EQ(app::row_on_air_box(model, 1920, 1080, {0, 0, 1, 1}, 1), std::nullopt) << "nothing staged";
    put_in_preview(1, shot.id);
    const auto box = app::row_on_air_box(model, 1920, 1080, {0, 0, 1, 1}, 1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->label, "Layer 2");
    EXPECT_EQ(box->row, 1u);
    EXPECT_EQ(box->rect, (std::array<float, 4>{0.5f, 0, 1, 0.25f}));
    // With tighter bounds only the top (to 0.1) and the right (to 0.9) move.
    const auto inner = app::row_on_air_box(model, 1920, 1080, {0.1f, 0.1f, 0.9f, 0.9f}, 1);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->rect, (std::array<float, 4>{0.5f, 0.1f, 0.9f, 0.25f}));

    put_in_preview(2, shot.id);
    EXPECT_EQ(app::row_on_air_box(model, 1920, 1080, {0, 0, 1, 1}, 2), std::nullopt) << "the shot is another row's";
    EXPECT_EQ(app::row_on_air_box(model, 1920, 1080, {0, 0, 1, 1}, 7), std::nullopt);
}

}  // namespace
