// Where Build puts the monitors, the docked rows and the side panel, and where the rows window goes.
#include "app/build/build_screen.h"
#include "app/ui/column_widths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the sums for a window at the origin, then the limits that take over at other sizes.
// Monitors and rows share one width, the window less the margin and an 8-point gap: 1600 - 640 - 8
// = 952.
TEST(BuildScreen, MonitorsTopLeftAndTheRowsUnderThemLeftOfTheMargin) {
    // 1600 × 1000 with a 16:9 canvas: the margin is 0.4 × 1600 = 640, the row may use 952 points.
    const auto wide = app::build_screen(0, 0, 1600, 1000, 1920, 1080);
    EXPECT_FLOAT_EQ(wide.right_margin, 640);
    // The two pictures stand side by side at one height h, with 8 points between them. The canvas
    // picture is 16/9 h wide and the upright one 9/16 h, so h = 944 / 2.34, about 403.4.
    EXPECT_NEAR(wide.picture_height, (952 - 8) / (16.0f / 9 + 0.5625f), 0.01);
    EXPECT_FLOAT_EQ(wide.monitors.x0, 0);
    EXPECT_NEAR(wide.monitors.x1, 952, 0.01);
    EXPECT_FLOAT_EQ(wide.build_frame.y0, wide.picture_height + 8);
    EXPECT_FLOAT_EQ(wide.build_frame.x1, 1600 - 640 - 8);
    EXPECT_FLOAT_EQ(wide.build_frame.y1, 1000 - 60);
    // The area is the frame drawn in by 6 points on every side, so 952 becomes 946 and 940 becomes
    // 934.
    EXPECT_EQ(wide.build_area, (app::BuildRect{6, wide.build_frame.y0 + 6, 946, 934}));

    struct Case {
        const char* what;
        float x1, y1, canvas_w, canvas_h;
        float margin, height;
    };
    // Each row makes a different limit decide. At 700 wide, 0.4 gives 280, raised to 460, and the
    // 232 points left would give pictures about 96 high, raised to 120. At 3000 wide, 1200 is cut
    // to 680 and the window's height caps the pictures at 676. The tall canvas needs a window 3000
    // high, or that same cap would hide the width sum, about 1692.
    const Case cases[] = {
        {"a small window keeps the margin at 460 and the pictures 120 high", 700, 1000, 1920, 1080, 460, 120},
        {"a very wide one at 680", 3000, 1000, 1920, 1080, 680, 1000 - 60 - 230 - 8 - 26},
        {"a tall canvas has no 9:16 picture beside it", 1600, 3000, 1080, 1920, 640, 952 / 0.5625f},
        {"an unknown canvas counts as 16:9", 1600, 1000, 0, 0, 640, (952 - 8) / (16.0f / 9 + 0.5625f)},
    };
    for (const auto& c : cases) {
        const auto s = app::build_screen(0, 0, c.x1, c.y1, c.canvas_w, c.canvas_h);
        EXPECT_FLOAT_EQ(s.right_margin, c.margin) << c.what;
        EXPECT_NEAR(s.picture_height, c.height, 0.01) << c.what;
        EXPECT_LE(s.build_area.y0, s.build_area.y1) << c.what;
    }
}

TEST(BuildScreen, CaptionsAndWhatIsKeptBelowMoveTheFrame) {
    // The origin is off zero, so a result that forgot to add the window's left or top edge would
    // show. The last two arguments are the caption height, 20, and the height kept below, 300.
    const auto s = app::build_screen(10, 50, 1610, 1050, 1920, 1080, 20, 300);
    EXPECT_FLOAT_EQ(s.monitors.y1, 50 + s.picture_height + 20);
    EXPECT_FLOAT_EQ(s.build_frame.y0, s.monitors.y1 + 8);
    EXPECT_FLOAT_EQ(s.build_frame.y1, 1050 - 60 - 300);
    // More kept below than there is room: the frame closes up, never turns over.
    const auto tight = app::build_screen(0, 0, 1600, 1000, 1920, 1080, 20, 5000);
    // Unclamped, the bottom would be 1000 - 60 - 5000 = -4060, far above the top. The area has to
    // close up too, although its inset alone would turn an empty frame over by 12 points.
    EXPECT_FLOAT_EQ(tight.build_frame.y1, tight.build_frame.y0);
    EXPECT_FLOAT_EQ(tight.build_area.y1, tight.build_area.y0);
}

TEST(BuildScreen, TheColumnLayoutSetsTheSidePanelAndTheMonitorsRoom) {
    // The column layout's side column, worked out from a 1600-point window, becomes the margin.
    app::ColumnInputs in;
    in.width = 1600;
    in.side_fraction = 0.45f;
    in.build_view = true;
    const auto columns = app::column_widths(in);
    ASSERT_TRUE(columns.side_docked);
    const auto s = app::build_screen(0, 0, 1600, 1000, 1920, 1080, 0, 0, {columns.side, columns.centre_shown});
    // One 8-point gap lies between the side column and the margin's edge, and a second between
    // that edge and the frame, hence 16 in the next check.
    EXPECT_FLOAT_EQ(s.right_margin, columns.side + 8);
    EXPECT_FLOAT_EQ(s.build_frame.x1, 1600 - columns.side - 16);
    EXPECT_FLOAT_EQ(s.monitors.x0, 0);

    // No room for the monitors: none are placed and the rows' frame starts at the top.
    const auto narrow = app::build_screen(0, 40, 700, 1000, 1920, 1080, 20, 0, {300, false});
    // With the monitors gone, their 20-point caption and the gap under them go too, so the frame
    // starts at the window's own top, 40. The margin of 308 also shows that a given side width is
    // not raised to the 460 minimum.
    EXPECT_FLOAT_EQ(narrow.monitors.height(), 0);
    EXPECT_FLOAT_EQ(narrow.build_frame.y0, 40);
    EXPECT_FLOAT_EQ(narrow.right_margin, 308);
    // A side width that is not a number leaves the margin to the window's width.
    const auto odd = app::build_screen(0, 0, 1600, 1000, 1920, 1080, 0, 0, {std::nanf(""), true});
    EXPECT_FLOAT_EQ(odd.right_margin, 640);
}

TEST(RowsWindowPlace, BuildDocksAndShowHoldsBuildOnlyOnTheToursScreens) {
    using Kind = app::RowsWindowPlace::Kind;
    // The two rectangles differ so that the checks at the end can tell which one was returned.
    const app::BuildRect dock{1, 2, 3, 4}, side{5, 6, 7, 8};
    struct Case {
        const char* what;
        app::RowsWindowFacts facts;
        Kind kind;
    };
    // Facts a row leaves out keep their defaults. The first row sets the floating flag as well, to
    // show that docking wins in Build mode. The last two repeat the floating tour step with one
    // more fact, which is enough to take the window away.
    const Case cases[] = {
        {"Build docks at its rectangle", {.build_mode = true, .build_floats = true, .build_dock = &dock}, Kind::Docked},
        {"Build without the rectangle draws none", {.build_mode = true}, Kind::None},
        {"Show outside a tour has none", {.build_floats = true, .build_tab_shown = true, .side_dock = &side}, Kind::None},
        {"a tour step with Build floating", {.tour_step = true, .build_floats = true}, Kind::Floating},
        {"a tour step in the Build tab", {.tour_step = true, .build_tab_shown = true, .side_dock = &side}, Kind::Docked},
        {"a tour step on another tab", {.tour_step = true, .side_dock = &side}, Kind::None},
        {"live guests up", {.tour_step = true, .build_floats = true, .live_guests_up = true}, Kind::None},
        {"a tour on the current screens", {.tour_step = true, .build_floats = true, .tour_current_screens = true}, Kind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(app::rows_window_place(c.facts).kind, c.kind) << c.what;
    EXPECT_EQ(app::rows_window_place({.build_mode = true, .build_dock = &dock}).rect, dock);
    EXPECT_EQ(app::rows_window_place({.tour_step = true, .build_tab_shown = true, .side_dock = &side}).rect, side);
}

}  // namespace
