/*
 * Checks how a selection of boxes is aligned, resized or spaced out, with positions and sizes as
 * fractions of the picture. The table feeds each row through arrange_boxes and compares the result
 * box by box, in the order of the input. The last test covers the next step, where
 * arranged_placements sets the new rectangles against the current placements and gives a value
 * just for those that differ.
 */
#include "app/build/box_arrangement.h"

#include <gtest/gtest.h>

namespace {

using app::BoxArrangement;
using show::NormRect;

void expect_rects(const std::vector<NormRect>& got, const std::vector<NormRect>& want) {
    // A size mismatch must end the helper here, since the loop indexes both vectors. It returns
    // from the helper alone, so the table goes on with its next row.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        // Float sums seldom land exactly on the written decimals, and some expected values, such
        // as 0.0989796, are rounded.
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5);
        EXPECT_NEAR(got[i].w, want[i].w, 1e-5);
        EXPECT_NEAR(got[i].h, want[i].h, 1e-5);
    }
}

TEST(BoxArrangement, Table) {
    struct Case {
        const char* name;
        std::vector<NormRect> in;
        BoxArrangement how;
        // Zero in the rows that take no step; for ResizeBy it is added to the width, so 0.2 with
        // 0.05 gives 0.25.
        float step;
        std::vector<NormRect> out;
    };
    using A = BoxArrangement;
    // The first box is the reference for aligning and sizing: its centre at 0.4 puts a 0.2 wide
    // box at 0.3. Distributing keeps the outer boxes and evens the gaps: a span of 0.9 less widths
    // of 0.3 leaves two gaps of 0.3, so the middle box starts at 0.4. Resizing keeps centre and
    // proportions and stops at full size: 0.98 grows to 1, not 1.03, and the height follows by the
    // same factor, 0.1 to 0.1020408.
    const Case cases[] = {
        {"empty", {}, A::AlignLeft, 0, {}},
        {"align left",
         {{0.1f, 0.1f, 0.2f, 0.2f}, {0.5f, 0.3f, 0.1f, 0.1f}, {0.7f, 0.6f, 0.2f, 0.3f}},
         A::AlignLeft,
         0,
         {{0.1f, 0.1f, 0.2f, 0.2f}, {0.1f, 0.3f, 0.1f, 0.1f}, {0.1f, 0.6f, 0.2f, 0.3f}}},
        {"align right", {{0.6f, 0.1f, 0.3f, 0.2f}, {0.1f, 0.5f, 0.1f, 0.1f}}, A::AlignRight, 0,
         {{0.6f, 0.1f, 0.3f, 0.2f}, {0.8f, 0.5f, 0.1f, 0.1f}}},
        {"align centre", {{0.2f, 0.1f, 0.4f, 0.2f}, {0, 0.5f, 0.2f, 0.1f}}, A::AlignCentre, 0,
         {{0.2f, 0.1f, 0.4f, 0.2f}, {0.3f, 0.5f, 0.2f, 0.1f}}},
        {"align top, middle and bottom keep x", {{0.1f, 0.2f, 0.2f, 0.4f}, {0.5f, 0, 0.1f, 0.2f}}, A::AlignMiddle, 0,
         {{0.1f, 0.2f, 0.2f, 0.4f}, {0.5f, 0.3f, 0.1f, 0.2f}}},
        {"align bottom", {{0.1f, 0.2f, 0.2f, 0.4f}, {0.5f, 0, 0.1f, 0.2f}}, A::AlignBottom, 0,
         {{0.1f, 0.2f, 0.2f, 0.4f}, {0.5f, 0.4f, 0.1f, 0.2f}}},
        {"same size, unclamped",
         {{0.3f, 0.3f, 0.4f, 0.4f}, {0.1f, 0.1f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.2f, 0.2f}},
         A::SameSize,
         0,
         {{0.3f, 0.3f, 0.4f, 0.4f}, {0, 0, 0.4f, 0.4f}, {0.7f, 0.7f, 0.4f, 0.4f}}},
        {"distribute across",
         {{0, 0, 0.1f, 0.1f}, {0.2f, 0.3f, 0.1f, 0.1f}, {0.8f, 0, 0.1f, 0.1f}},
         A::DistributeHorizontally,
         0,
         {{0, 0, 0.1f, 0.1f}, {0.4f, 0.3f, 0.1f, 0.1f}, {0.8f, 0, 0.1f, 0.1f}}},
        {"distribute ordered by position, not selection",
         {{0.8f, 0, 0.1f, 0.1f}, {0, 0, 0.1f, 0.1f}, {0.2f, 0, 0.1f, 0.1f}},
         A::DistributeHorizontally,
         0,
         {{0.8f, 0, 0.1f, 0.1f}, {0, 0, 0.1f, 0.1f}, {0.4f, 0, 0.1f, 0.1f}}},
        {"distribute down", {{0, 0, 0.1f, 0.2f}, {0, 0.1f, 0.1f, 0.2f}, {0, 0.8f, 0.1f, 0.2f}},
         A::DistributeVertically, 0, {{0, 0, 0.1f, 0.2f}, {0, 0.4f, 0.1f, 0.2f}, {0, 0.8f, 0.1f, 0.2f}}},
        {"two boxes are not distributed", {{0, 0, 0.1f, 0.1f}, {0.5f, 0, 0.1f, 0.1f}}, A::DistributeHorizontally, 0,
         {{0, 0, 0.1f, 0.1f}, {0.5f, 0, 0.1f, 0.1f}}},
        {"overfull span: negative gaps, positions kept inside",
         {{0, 0, 0.5f, 0.1f}, {0.1f, 0, 0.5f, 0.1f}, {0.2f, 0, 0.5f, 0.1f}},
         A::DistributeHorizontally,
         0,
         {{0, 0, 0.5f, 0.1f}, {0.1f, 0, 0.5f, 0.1f}, {0.2f, 0, 0.5f, 0.1f}}},
        {"resize by a step", {{0.1f, 0.1f, 0.2f, 0.2f}, {0.01f, 0.1f, 0.98f, 0.1f}}, A::ResizeBy, 0.05f,
         {{0.075f, 0.075f, 0.25f, 0.25f}, {0, 0.0989796f, 1, 0.1020408f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_rects(app::arrange_boxes(c.in, c.how, c.step), c.out);
    }
}

TEST(BoxArrangement, PlacementsOnlyForBoxesThatChange) {
    const std::vector<show::Placement> current{show::Placement::Custom{0.1f, 0.1f, 0.2f, 0.2f},
                                               show::Placement::Fullscreen{}};
    // The second box goes from Fullscreen to a Custom rectangle of 0, 0, 1, 1, which counts as a
    // change.
    const auto placements = app::arranged_placements(current, {{0.1f, 0.1f, 0.2f, 0.2f}, {0, 0, 1, 1}});
    ASSERT_EQ(placements.size(), 2u);
    // An unchanged box keeps its slot as an empty entry, so indices still match the input.
    EXPECT_FALSE(placements[0]);
    EXPECT_EQ(placements[1], show::Placement(show::Placement::Custom{0, 0, 1, 1}));
}

}  // namespace
