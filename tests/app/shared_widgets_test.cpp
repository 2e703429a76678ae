// The shared widgets' rules: formatters, card borders, the pulse, the docked panel's span, the
// layout diagram's order, colours and labels, the result preview's size, and when hover texts
// show.
#include "show_records/live/guest_layouts.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/widgets.h"
#include "headless.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>

TEST(SharedWidgets, FormattersRoundToWholeNumbers) {
    struct Case {
        std::string (*format)(double);
        double value;
        std::string text;
    };
    // Rounding comes before padding, so 4.6 becomes 5 and then "05". The 22.5 row pins halves
    // going up to "23", where printf's default round-half-to-even would give "22". Percentages
    // take a fraction: 0.004 is 0.4 percent and rounds down to "0%".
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
    // With no state the flag makes no difference; only that equality is pinned, not the colour
    // itself.
    EXPECT_EQ(app::state_card_border(CardState::None, true), app::state_card_border(CardState::None, false));

    EXPECT_NEAR(app::pulse_amount(0), 0, 1e-6);
    EXPECT_NEAR(app::pulse_amount(1.2), 1, 1e-6) << "darkest half way through the 2.4 s period";
    // 3.6 s is one whole 2.4 s period after 1.2 s, so this checks that the pulse repeats.
    EXPECT_NEAR(app::pulse_amount(3.6), 1, 1e-6);

    // The arguments act as area start, panel width, docked at the left, and area width. Docked
    // right, the panel ends at 100 + 300 = 400 and would start at 400 - 500 = -100, which is
    // raised to the area's start, 100.
    EXPECT_EQ(app::dock_span(100, 500, false, 300), (std::pair<float, float>{100, 400})) << "cut to the area at the right";
    // Docked left, the span is just 100 to 100 + 500 = 600, past the area's end at 400.
    EXPECT_EQ(app::dock_span(100, 500, true, 300), (std::pair<float, float>{100, 600})) << "not at the left";
    // A panel that fits keeps its width against the right edge: 300 - 200 = 100.
    EXPECT_EQ(app::dock_span(0, 200, false, 300), (std::pair<float, float>{100, 300}));
    // A NaN width falls back to the whole area instead of carrying NaN into the span.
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
                // Number 0 is kept for boxes that hold no guest.
                EXPECT_EQ(boxes[i].number, 0u);
            }
            if (i > 0) {
                // Compares areas of neighbours; equal areas may come in either order.
                EXPECT_GE((boxes[i - 1].max_x - boxes[i - 1].min_x) * (boxes[i - 1].max_y - boxes[i - 1].min_y),
                          (boxes[i].max_x - boxes[i].min_x) * (boxes[i].max_y - boxes[i].min_y))
                    << layout.name;
            }
        }
        EXPECT_EQ(guests, app::guest_box_count(layout)) << layout.name;
    }
    using app::DiagramBoxKind;
    // Guest colours repeat: guest 5 gets guest 1's again, and number 0 also maps to guest 1's.
    EXPECT_EQ(app::diagram_box_colour(DiagramBoxKind::Guest, 5), app::diagram_box_colour(DiagramBoxKind::Guest, 1));
    EXPECT_EQ(app::diagram_box_colour(DiagramBoxKind::Guest, 0), app::diagram_box_colour(DiagramBoxKind::Guest, 1));
    EXPECT_NE(app::diagram_box_colour(DiagramBoxKind::Guest, 2), app::diagram_box_colour(DiagramBoxKind::Guest, 1));
    EXPECT_EQ(app::diagram_box_label({3, DiagramBoxKind::Guest}), "3");
    EXPECT_EQ(app::diagram_box_label({0, DiagramBoxKind::Screen}), "Screen");
}

TEST(LayoutDiagram, TheResultPreviewKeepsTheCanvasShapeWithinItsLimits) {
    // Width is the limit here: of the 400 on offer 320 is used, and 320 * 1080 / 1920 = 180.
    const auto wide = app::result_preview_size(400, 1920, 1080);
    EXPECT_FLOAT_EQ(wide.x, 320);
    EXPECT_FLOAT_EQ(wide.y, 180);
    // Height is the limit for a tall canvas: 220 * 1080 / 1920 = 123.75.
    const auto tall = app::result_preview_size(400, 1080, 1920);
    EXPECT_FLOAT_EQ(tall.x, 123.75f);
    EXPECT_FLOAT_EQ(tall.y, 220);
}

// "Show help" on: a hover text waits for the pointer to rest 0.5 s, or shows at once within 0.2 s
// of the last one; off: never. The frame's last step hides the ones that may not show yet.
TEST(SharedWidgets, HoverTextsWaitForAPointerAtRestAndNeverShowWithHelpOff) {
    struct Case {
        bool help_on;
        double now, moved_at, shown_at;
        bool shows;
    };
    // A shown_at of -1 stands for no recent hover text. Resting exactly 0.5 s is enough (9.5). A
    // last showing 0.15 s ago skips the wait, one 0.3 s ago doesn't. A shown_at ahead of now
    // (12.0) must not count as recent, though its difference is below 0.2. Help off wins over both
    // a long rest and a recent showing.
    for (const auto& c : std::vector<Case>{{true, 10.0, 9.6, -1, false},
                                           {true, 10.0, 9.5, -1, true},
                                           {true, 10.0, 9.9, 9.85, true},
                                           {true, 10.0, 9.9, 9.7, false},
                                           {true, 10.0, 9.9, 12.0, false},
                                           {false, 10.0, 0, 9.99, false}})
        EXPECT_EQ(app::ui::hover_text_shows(c.help_on, c.now, c.moved_at, c.shown_at), c.shows)
            << c.help_on << " " << c.now - c.moved_at << " " << c.now - c.shown_at;

    app_test::Headless shared;  // the program's one context: the fonts belong to its atlas
    ImGuiIO& io = ImGui::GetIO();
    const float delta_before = io.DeltaTime;
    // At 0.3 s a frame, one frame of rest falls short of 0.5 s and two pass it, while a single
    // frame already exceeds the 0.2 s grace.
    io.DeltaTime = 0.3f;
    auto tooltip_hidden = [](bool help_on) {
        ImGui::NewFrame();
        ImGui::SetTooltip("hint");
        // Must follow the frame's tooltips, since it acts on those already submitted, and come
        // before Render.
        app::ui::govern_hover_texts(help_on);
        const bool hidden = ImGui::FindWindowByName("##Tooltip_00")->Hidden;
        ImGui::Render();
        return hidden;
    };
    io.MousePos = ImVec2(5, 5);
    (void)tooltip_hidden(true);  // the pointer arrives
    (void)tooltip_hidden(true);
    EXPECT_FALSE(tooltip_hidden(true)) << "0.6 s at rest";
    io.MousePos = ImVec2(50, 50);
    EXPECT_TRUE(tooltip_hidden(true)) << "the pointer moved, 0.3 s after the last one showed";
    EXPECT_TRUE(tooltip_hidden(true)) << "0.3 s at rest";
    EXPECT_FALSE(tooltip_hidden(true)) << "0.6 s at rest";
    // The pointer has now rested 0.9 s, so only the help setting can hide this one.
    EXPECT_TRUE(tooltip_hidden(false)) << "help off";
    // ImGui reads this position as no mouse. The context is shared, so the pointer and frame time
    // are put back for whatever runs next.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    io.DeltaTime = delta_before;
}

// A long hover text wraps at its own width, so it reads inside the window and beside what it
// explains rather than on one line across the window and past its edge.
TEST(SharedWidgets, ALongHoverTextWraps) {
    app_test::Headless shared;
    ImGuiIO& io = ImGui::GetIO();
    std::string hover;
    for (int i = 0; i < 8; ++i) hover += "A web page goes in a box too, through its Properties. ";
    auto tooltip_width = [&](auto draw) {
        // A tooltip takes its size over the frames after the one that first drew it.
        ImVec2 size(0, 0);
        // The host window is pinned to the origin on each frame so the pointer at (20, 30) lands
        // on its first item.
        for (int frame = 0; frame < 4; ++frame) {
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::Begin("hover_host");
            draw();
            ImGui::End();
            const auto* tip = ImGui::FindWindowByName("##Tooltip_00");
            // No tooltip window yet counts as size zero, which the width check on the button then
            // reports as nothing drawn.
            size = tip ? tip->Size : ImVec2(0, 0);
            ImGui::Render();
        }
        return size;
    };
    io.MousePos = ImVec2(20, 30);
    // The widest allowed tooltip: the wrap width in font sizes, the window padding on both sides,
    // and one pixel of slack.
    const float most = app::ui::hover_wrap_ems * ImGui::GetFontSize() + 2 * ImGui::GetStyle().WindowPadding.x + 1;
    const ImVec2 on_button = tooltip_width([&] { app::ui::button("Guest", true, hover.c_str(), ImVec2(200, 40)); });
    EXPECT_GT(on_button.x, 0) << "no hover text drawn";
    EXPECT_LE(on_button.x, most) << "the hover text runs on one line";
    // The width limit alone would also pass for a short or cut text; a height above three lines
    // shows that the text was broken into rows.
    EXPECT_GT(on_button.y, 3 * ImGui::GetTextLineHeight()) << "the hover text is not wrapped";
    const ImVec2 on_entry = tooltip_width([&] { app::ui::selectable("Guest", std::nullopt, false, hover.c_str()); });
    EXPECT_LE(on_entry.x, most) << "a list entry's hover text runs on one line";
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}
