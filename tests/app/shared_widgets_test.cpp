// The shared widgets' rules: formatters, card borders, the pulse, the docked panel's span, the
// layout diagram's order, colours and labels, and the result preview's size.
#include "app/show/guest_layouts.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/shared_widgets.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SharedWidgets, FormattersRoundToWholeNumbers) {
    struct Case {
        std::string (*format)(double);
        double value;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{{app::two_digit_whole, 0, "00"},
                                           {app::two_digit_whole, 5, "05"},
                                           {app::two_digit_whole, 59, "59"},
                                           {app::two_digit_whole, 4.6, "05"},
                                           {app::whole_number, 7, "7"},
                                           {app::whole_number, 22.5, "23"},
                                           {app::percent_text, 1.0, "100%"},
                                           {app::percent_text, 0.25, "25%"},
                                           {app::percent_text, 0.004, "0%"}})
        EXPECT_EQ(c.format(c.value), c.text) << c.value;
}

TEST(SharedWidgets, CardBordersPulseAndDockSpans) {
    using app::CardState;
    EXPECT_EQ(app::state_card_border(CardState::On, true), (app::Rgb8{70, 160, 70}));
    EXPECT_EQ(app::state_card_border(CardState::On, false), (app::Rgb8{95, 130, 95}));
    EXPECT_EQ(app::state_card_border(CardState::Off, true), (app::Rgb8{190, 60, 60}));
    EXPECT_EQ(app::state_card_border(CardState::Off, false), (app::Rgb8{130, 100, 95}));
    EXPECT_EQ(app::state_card_border(CardState::None, true), app::state_card_border(CardState::None, false));

    EXPECT_NEAR(app::pulse_amount(0), 0, 1e-6);
    EXPECT_NEAR(app::pulse_amount(1.2), 1, 1e-6) << "darkest half way through the 2.4 s period";
    EXPECT_NEAR(app::pulse_amount(3.6), 1, 1e-6);

    EXPECT_EQ(app::dock_span(100, 500, false, 300), (std::pair<float, float>{100, 400})) << "cut to the area at the right";
    EXPECT_EQ(app::dock_span(100, 500, true, 300), (std::pair<float, float>{100, 600})) << "not at the left";
    EXPECT_EQ(app::dock_span(0, 200, false, 300), (std::pair<float, float>{100, 300}));
    EXPECT_EQ(app::dock_span(0, NAN, false, 300), (std::pair<float, float>{0, 300}));
}

TEST(LayoutDiagram, BoxesLargestFirstWithGuestsNumberedAndColoured) {
    const auto layouts = app::guest_layouts();
    for (const auto& layout : layouts) {
        const auto boxes = app::layout_diagram(layout, show::PipOrientation{}, 1920, 1080);
        ASSERT_EQ(boxes.size(), layout.boxes.size()) << layout.name;
        std::uint64_t guests = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].kind == app::DiagramBoxKind::Guest) {
                ++guests;
            } else {
                EXPECT_EQ(boxes[i].number, 0u);
            }
            if (i > 0) {
                EXPECT_GE((boxes[i - 1].max_x - boxes[i - 1].min_x) * (boxes[i - 1].max_y - boxes[i - 1].min_y),
                          (boxes[i].max_x - boxes[i].min_x) * (boxes[i].max_y - boxes[i].min_y))
                    << layout.name;
            }
        }
        EXPECT_EQ(guests, app::guest_box_count(layout)) << layout.name;
    }
    using app::DiagramBoxKind;
    EXPECT_EQ(app::diagram_box_colour(DiagramBoxKind::Guest, 5), app::diagram_box_colour(DiagramBoxKind::Guest, 1));
    EXPECT_EQ(app::diagram_box_colour(DiagramBoxKind::Guest, 0), app::diagram_box_colour(DiagramBoxKind::Guest, 1));
    EXPECT_NE(app::diagram_box_colour(DiagramBoxKind::Guest, 2), app::diagram_box_colour(DiagramBoxKind::Guest, 1));
    EXPECT_EQ(app::diagram_box_label({3, DiagramBoxKind::Guest}), "3");
    EXPECT_EQ(app::diagram_box_label({0, DiagramBoxKind::Screen}), "Screen");
}

TEST(LayoutDiagram, TheResultPreviewKeepsTheCanvasShapeWithinItsLimits) {
    const auto wide = app::result_preview_size(400, 1920, 1080);
    EXPECT_FLOAT_EQ(wide.x, 320);
    EXPECT_FLOAT_EQ(wide.y, 180);
    const auto tall = app::result_preview_size(400, 1080, 1920);
    EXPECT_FLOAT_EQ(tall.x, 123.75f);
    EXPECT_FLOAT_EQ(tall.y, 220);
}
