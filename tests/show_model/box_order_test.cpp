/*
 * Checks the orderings worked out from rows and shots: which box lies in front, the order rows
 * play or are tiled in, and which rows a custom part leaves out. The functions take the layers
 * plus a list of positions and return positions, labels or a number, so the tests build small
 * layers by hand and need no model. A RowShot is a row index followed by a shot index. Several
 * lists name a row that does not exist, to pin down how such entries are handled.
 */
#include "app/show/box_order.h"

#include <gtest/gtest.h>

namespace {

// Group, role and priority are the row's share of the sort key; the stack and custom order come
// from the shot.
app::Layer row_with(std::optional<std::string> group, std::optional<show::LayerRole> role, std::int64_t priority) {
    app::Layer layer;
    layer.group = std::move(group);
    layer.role = std::move(role);
    layer.priority = priority;
    return layer;
}

app::Shot shot(show::SourceType kind, show::CustomStack stack = show::CustomStack::InFrontOfPeople,
               std::int32_t order = 0) {
    auto s = app::Shot::make("s", kind, "");
    s.custom_stack = stack;
    s.custom_order = order;
    return s;
}

// The band outranks priority: row 0 has the highest priority, 9, and is in front because of band
// 6. Within band 2 the lower priority lies further back, so row 4 with 3 comes before row 2 with
// 5. The two shots of row 3 are placed by their own stacks and end up first and fifth.
TEST(BoxOrder, BackToFrontByBandThenOrderThenPriority) {
    std::vector<app::Layer> layers;
    layers.push_back(row_with(std::nullopt, std::nullopt, 9));                                   // 0: own row, band 6
    layers.push_back(row_with("Show Title", std::nullopt, 1));                                    // 1: band 4
    layers.push_back(row_with(std::nullopt, show::LayerRole::Host{}, 5));                         // 2: band 2
    layers.push_back(row_with("Show Custom", std::nullopt, 0));                                   // 3: by the shot
    layers.push_back(row_with("Guests", show::LayerRole::Guest{1}, 3));                           // 4: band 2
    layers[0].shots.push_back(shot(show::SourceType::Video));
    layers[1].shots.push_back(shot(show::SourceType::Title));
    layers[2].shots.push_back(shot(show::SourceType::Camera));
    layers[3].shots.push_back(shot(show::SourceType::Image, show::CustomStack::BehindPeople));
    layers[3].shots.push_back(shot(show::SourceType::Image, show::CustomStack::InFrontOfTitles));
    layers[4].shots.push_back(shot(show::SourceType::Camera));
    const std::vector<app::RowShot> in{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 0}};
    const std::vector<app::RowShot> want{{3, 0}, {4, 0}, {2, 0}, {1, 0}, {3, 1}, {0, 0}};
    EXPECT_EQ(app::box_order(layers, in), want);
}

// Rows 0 and 1 are equal in band, order and priority, so they keep the order of the input list, 1
// before 0, and not that of their row numbers. Row 2 goes behind them with priority 0.
TEST(BoxOrder, TiesKeepTheirOrder) {
    std::vector<app::Layer> layers{row_with("Show Title", std::nullopt, 1), row_with("Show Title", std::nullopt, 1),
                                   row_with("Show Title", std::nullopt, 0)};
    for (auto& layer : layers) layer.shots.push_back(shot(show::SourceType::Title));
    const std::vector<app::RowShot> want{{2, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(app::box_order(layers, {{1, 0}, {0, 0}, {2, 0}}), want);
    // The custom order comes before the priority.
    layers[0].shots[0].custom_order = -1;
    EXPECT_EQ(app::box_order(layers, {{1, 0}, {0, 0}, {2, 0}}).front(), (app::RowShot{0, 0}));
}

// A box label wins over the name of the kind, and a solid colour is told apart from a picture
// although both are image shots.
TEST(BoxOrder, Labels) {
    std::vector<app::Layer> layers(1);
    auto colour = shot(show::SourceType::Image);
    colour.image_mode = show::ImageMode::SolidColor;
    auto labelled = shot(show::SourceType::Video, show::CustomStack::BehindPeople);
    labelled.box_label = "Sponsor";
    layers[0].shots = {colour, shot(show::SourceType::Image), labelled, shot(show::SourceType::BrowserSource)};
    // Row 5 does not exist. It yields an empty label instead of being dropped, so labels and boxes
    // still match by index.
    const std::vector<app::RowShot> boxes{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {5, 0}};
    EXPECT_EQ(app::box_labels_of(layers, boxes),
              (std::vector<std::string>{"COLOR", "IMAGE", "Sponsor", "WEB PAGE", ""}));
    // Just the labelled shot was made for this stack; the others have the helper's default. The
    // number paired with it is 0, so it is not the position in the box list, which is 2.
    const auto behind = app::box_labels_in_band(layers, boxes, show::CustomStack::BehindPeople);
    ASSERT_EQ(behind.size(), 1u);
    EXPECT_EQ(behind[0], (std::pair<std::string, std::size_t>{"Sponsor", 0}));
}

// Play order puts the badge row first, then 1 and 4 by falling priority, then the title row and
// the audio row. Tile order runs the other way, by rising priority with the badge row last; rows 0
// and 3 tie there and keep their order. Guest rows go by rising priority: -2, the default, 4.
TEST(BoxOrder, RowOrders) {
    std::vector<app::Layer> layers(5);
    layers[0].group = "Show Title";
    layers[1].priority = 4;
    layers[2].badge = true;
    layers[3].audio = true;
    layers[4].priority = -2;
    EXPECT_EQ(app::rows_in_play_order(layers, {0, 1, 2, 3, 4}), (std::vector<std::size_t>{2, 1, 4, 0, 3}));
    EXPECT_EQ(app::tile_row_order(layers, {0, 1, 2, 3, 4}), (std::vector<std::size_t>{4, 0, 3, 1, 2}));
    EXPECT_EQ(app::guest_rows_by_priority(layers, {1, 0, 4}), (std::vector<std::size_t>{4, 0, 1}));
}

TEST(BoxOrder, TilePartsAndDiagrams) {
    using P = show::LayoutPart;
    // Parts missing from this list come first in their own order, Title and Guest 1; the listed
    // ones follow in the list's order, Guest 2 and then Host.
    const std::vector<P> order{P::Guest{2}, P::Host{}};
    const std::vector<P> parts{P::Host{}, P::Title{}, P::Guest{1}, P::Guest{2}};
    EXPECT_EQ(app::tile_part_order(parts, order), (std::vector<P>{P::Title{}, P::Guest{1}, P::Guest{2}, P::Host{}}));

    // The full-size box goes first, ahead of the smaller ones; the two quarters are equal in size
    // and keep their input order.
    const std::vector<show::NormRect> boxes{{0, 0, 0.5f, 0.5f}, {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
    EXPECT_EQ(app::diagram_order(boxes), (std::vector<std::size_t>{1, 0, 2}));
}

// The last argument matters when the one before it is 0. With 2 and 3 just number 2 goes, and the
// row numbered 3 stays; with 0 and 3 both numbers go. Layer 0, which has no group, counts as
// number 0 and goes too. Index 9 is past the end and is dropped.
TEST(BoxOrder, ShowCustomRowFilter) {
    std::vector<app::Layer> layers(4);
    layers[1].group = "Show Custom";
    layers[1].row = 2;
    layers[2].group = "Show Custom";
    layers[2].row = 0;
    layers[3].group = "Show Custom";
    layers[3].row = 3;
    // Custom number 2 left out; row 0 (number 0) stays.
    EXPECT_EQ(app::rows_outside_custom(layers, {0, 1, 2, 3, 9}, 2, 3), (std::set<std::size_t>{0, 2, 3}));
    // With A 0 both 0 and B are left out.
    EXPECT_EQ(app::rows_outside_custom(layers, {0, 1, 2, 3}, 0, 3), (std::set<std::size_t>{1}));
}

}  // namespace

TEST(BoxOrder, TopCustomOrderOfAStack) {
    auto stacked = [](show::CustomStack stack, std::int32_t order) {
        auto s = app::Shot::make("s", show::SourceType::Image, "");
        s.custom_stack = stack;
        s.custom_order = order;
        return s;
    };
    std::vector<app::Layer> layers(2);
    // The 9 belongs to another stack. It is higher than the other orders, so it would win if the
    // stack were ignored.
    layers[0].shots = {stacked(show::CustomStack::BehindPeople, 4), stacked(show::CustomStack::InFrontOfTitles, 9)};
    layers[1].shots = {stacked(show::CustomStack::BehindPeople, 7)};
    const std::vector<app::RowShot> boxes{{0, 0}, {0, 1}, {1, 0}, {5, 0}};
    const auto moved = layers[1].shots[0].id;
    using S = show::CustomStack;
    // The result is the highest order in the stack, but never below the start value given last:
    // here the larger of 4 and 7. A default id matches none of the shots, so none is passed over,
    // and the box in missing row 5 is skipped.
    EXPECT_EQ(app::top_custom_order(layers, boxes, S::BehindPeople, app::ShotId{}, 0), 7);
    EXPECT_EQ(app::top_custom_order(layers, boxes, S::BehindPeople, moved, 0), 4) << "the shot being placed is passed over";
    EXPECT_EQ(app::top_custom_order(layers, boxes, S::BehindPeople, moved, 6), 6) << "nothing higher: the start";
    EXPECT_EQ(app::top_custom_order(layers, boxes, S::InFrontOfPeople, app::ShotId{}, 2), 2) << "a stack with no shot";
    EXPECT_EQ(app::top_custom_order(layers, boxes, std::nullopt, app::ShotId{}, 3), 3) << "no stack given";
}
