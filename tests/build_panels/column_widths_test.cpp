// The main window's columns: the strip column's room for the channel strips and their extra
// section, the side column's share and minimum, docking in Build, and a window too narrow for
// the centre.
#include "app/ui/column_widths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

app::ColumnInputs show_view(float width, std::size_t channels = 0) {
    app::ColumnInputs in;
    in.width = width;
    in.show_mode = true;
    in.channels = channels;
    return in;
}

TEST(ColumnWidths, TheStripTakesItsChannelsAndTheCentreTheRest) {
    struct Case {
        const char* what;
        app::ColumnInputs in;
        float strip, centre;
        bool centre_shown, extra;
    };
    auto filters = show_view(2000, 6);
    filters.filters_open = true;
    auto stored = show_view(1500);
    stored.strip_stored = 700;
    const Case cases[] = {
        {"no channels", show_view(1500), 520, 956, true, false},
        {"six channels", show_view(1500, 6), 788, 688, true, false},
        {"filters open, room for the extra section", filters, 788 + 348, 1984 - 1136 - 8, true, true},
        {"the operator's width", stored, 728, 1484 - 728 - 8, true, false},
        {"too narrow for a centre", show_view(700), 684, 156, false, false},
    };
    for (const auto& c : cases) {
        const auto out = app::column_widths(c.in);
        EXPECT_FLOAT_EQ(out.strip, c.strip) << c.what;
        EXPECT_FLOAT_EQ(out.centre, c.centre) << c.what;
        EXPECT_EQ(out.centre_shown, c.centre_shown) << c.what;
        EXPECT_EQ(out.extra_shown, c.extra) << c.what;
        EXPECT_FALSE(out.side_docked) << c.what << ": the side never docks in Show";
    }
}

TEST(ColumnWidths, TheSideHasItsMinimumAndDocksInBuild) {
    app::ColumnInputs in;
    in.width = 2016;
    in.build_view = true;
    in.side_fraction = 0.1f;
    auto out = app::column_widths(in);
    EXPECT_FLOAT_EQ(out.side, 240) << "a fraction of 0.1 of 2000 is under the minimum";
    EXPECT_TRUE(out.side_docked);
    EXPECT_FLOAT_EQ(out.strip, 520) << "no strip wanted without the expanded mixer";
    in.side_fraction = 0;
    EXPECT_FLOAT_EQ(app::column_widths(in).side, 280);
    in.side_fraction = 0.9f;
    EXPECT_FLOAT_EQ(app::column_widths(in).side, 2000 - 340 - 536) << "the centre keeps its minimum";
}

TEST(ColumnWidths, DraggingTheSideColumnsEdgeMovesItWithinWhatTheLayoutHonours) {
    app::ColumnInputs in;
    in.width = 2016;  // 2000 usable
    in.build_view = true;
    in.side_fraction = 0.4f;
    ASSERT_FLOAT_EQ(app::column_widths(in).side, 800);
    // Leftwards widens it, rightwards narrows it, point for point.
    in.side_fraction = app::dragged_side_fraction(in, -30);
    EXPECT_FLOAT_EQ(app::column_widths(in).side, 830);
    in.side_fraction = app::dragged_side_fraction(in, 130);
    EXPECT_FLOAT_EQ(app::column_widths(in).side, 700);
    // Past either bound the share stays at the bound, so a drag back moves the edge at once.
    in.side_fraction = app::dragged_side_fraction(in, -5000);
    EXPECT_FLOAT_EQ(app::column_widths(in).side, 2000 - 340 - 536);
    EXPECT_FLOAT_EQ(app::column_widths(in).side, in.side_fraction * 2000);
    in.side_fraction = app::dragged_side_fraction(in, 5000);
    EXPECT_FLOAT_EQ(app::column_widths(in).side, 240);
    in.side_fraction = app::dragged_side_fraction(in, -10);
    EXPECT_FLOAT_EQ(app::column_widths(in).side, 250);
    // An unset share drags from the 280 it gives; no width or no number changes nothing.
    in.side_fraction = 0;
    EXPECT_FLOAT_EQ(app::dragged_side_fraction(in, 0) * 2000, 280);
    in.side_fraction = 0.4f;
    EXPECT_FLOAT_EQ(app::dragged_side_fraction(in, std::nanf("")), 0.4f);
    in.width = 0;
    EXPECT_FLOAT_EQ(app::dragged_side_fraction(in, -30), 0.4f);
}

TEST(ColumnWidths, AWindowOfNoWidthHidesTheCentre) {
    for (float width : {0.0f, -50.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const auto out = app::column_widths(show_view(width, 3));
        EXPECT_FALSE(out.centre_shown) << width;
        EXPECT_TRUE(std::isfinite(out.strip) && out.strip >= 0) << width;
        EXPECT_FLOAT_EQ(out.centre, 0) << width;
    }
}

}  // namespace
