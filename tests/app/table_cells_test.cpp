// The table cells: the tick-all box's look and what a change asks for, the show list's header
// click rule, explained headers, a greyed site's mark; and the stage mask rows, which show the
// place and corners only while a shape is on.
#include "app/harness/panel_runner.h"
#include "app/ui/mask_controls.h"
#include "app/ui/table_cells.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

// Draws `cells` as the only header row of a one-column table.
void in_header(const std::function<void()>& cells) {
    // ImGui wants EndTable only after a BeginTable that returned true, so a table that isn't drawn
    // leaves at once and `cells` never runs.
    if (!ImGui::BeginTable("##cells", 1)) return;
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    // A new row has no current column; this step enters the first one, so the cells land inside
    // the table.
    ImGui::TableNextColumn();
    cells();
    ImGui::EndTable();
}

}  // namespace

TEST(TableCells, TheTickAllBoxShowsTickedHalfTickedOrEmpty) {
    struct Case {
        bool every, some;
        app::ui::TickAllLook look;
    };
    // `every` wins over `some`: with both true the look is {true, false}, ticked and not half
    // ticked. Only {false, true} gives the half tick.
    for (const auto& c : {Case{false, false, {false, false}}, Case{false, true, {false, true}},
                          Case{true, true, {true, false}}, Case{true, false, {true, false}}})
        EXPECT_EQ(app::ui::tick_all_look(c.every, c.some), c.look) << c.every << c.some;
}

TEST(TableCells, ChangingTheTickAllBoxAsksToTickOrUntickEveryFile) {
    app_test::Headless context;
    PanelRunner runner{1500, 900, std::nullopt, false};  // the size every App frame of this program uses
    app::ui::Recorder drawn;
    struct Case {
        bool every, some;
        bool press;
        std::optional<bool> request;
        std::string shown;
    };
    // A half-ticked box asks to tick, the same as an empty one; only a fully ticked box asks to
    // untick. Without a press the request stays empty, which differs from a request of false.
    for (const auto& c : {Case{false, true, true, true, "mixed"}, Case{false, false, true, true, ""},
                          Case{true, true, true, false, ""}, Case{false, true, false, std::nullopt, "mixed"}}) {
        std::optional<bool> request;
        // The last case sets no press and expects no request, so it also relies on the press of
        // the case before not lasting beyond its frame.
        if (c.press) drawn.press = {"tick_all"};
        runner.frame([&] { in_header([&] { app::ui::tick_all_cell(c.every, c.some, request); }); }, drawn);
        EXPECT_EQ(request, c.request) << c.every << c.some << c.press;
        const auto* box = drawn.find("tick_all", "checkbox");
        ASSERT_TRUE(box);
        // The shown value is "" both for a full and for an empty box; `selected` below tells those
        // two apart.
        EXPECT_EQ(box->value, c.shown);
        // The box draws the state it was handed even in the frame of the press: the change goes
        // out through `request`, and the caller has to act on it.
        EXPECT_EQ(box->selected, c.every);
        EXPECT_EQ(box->hover, "Tick every file listed");
    }
}

TEST(TableCells, TheShowListHeaderStartsEachColumnInItsOwnDirection) {
    app_test::Headless context;
    PanelRunner runner{1500, 900, std::nullopt, false};  // the size every App frame of this program uses
    app::ui::Recorder drawn;
    using C = library::ShowListColumn;
    // The sort starts as Name, descending, and the headers change both variables by reference, so
    // each step below starts from what the step before left.
    C current = C::Name;
    bool descending = true;
    const std::pair<const char*, C> columns[] = {
        {"Name", C::Name}, {"Shape", C::Shape}, {"Schedule", C::Schedule}, {"Last saved", C::LastSaved}};
    const auto frame = [&](std::set<std::string> press) {
        // The presses are replaced on each call, so an empty set gives a frame without a click.
        drawn.press = std::move(press);
        runner.frame(
            [&] {
                if (!ImGui::BeginTable("##shows", 4)) return;
                ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
                for (const auto& [label, column] : columns) {
                    ImGui::TableNextColumn();
                    app::ui::show_list_header(label, column, current, descending);
                }
                ImGui::EndTable();
            },
            drawn);
    };
    struct Step {
        const char* click;
        C column;
        bool descending;
        const char* label;
    };
    // A click on another column takes that column's own first direction, and a click on the
    // current one flips it. Last saved starts descending; Name then starts ascending although the
    // flag was left true, flips to descending and back; Schedule starts ascending.
    for (const auto& step : {Step{"Last saved", C::LastSaved, true, "Last saved ▼"}, Step{"Name", C::Name, false, "Name ▲"},
                             Step{"Name", C::Name, true, "Name ▼"}, Step{"Name", C::Name, false, "Name ▲"},
                             Step{"Schedule", C::Schedule, false, "Schedule ▲"}}) {
        frame({std::string("sort:") + step.click});
        EXPECT_EQ(current, step.column) << step.click;
        EXPECT_EQ(descending, step.descending) << step.click;
        // The headers are drawn in order, so in the click frame Name is already drawn with the old
        // sort when Last saved takes the click. A second frame without a press draws them all from
        // the settled state, and the arrows are read there.
        frame({});
        EXPECT_TRUE(drawn.find(step.label, "header")) << step.label;
        // One header for each column: the arrow changes a label and adds no item, and the recorder
        // holds the last frame only.
        EXPECT_EQ(drawn.labels("header").size(), 4u);
    }
}

TEST(TableCells, HeadersExplainTheirColumnsAndAGreyedSiteHasADimmedMark) {
    app_test::Headless context;
    PanelRunner runner{1500, 900, std::nullopt, false};  // the size every App frame of this program uses
    app::ui::Recorder drawn;
    runner.frame(
        [&] {
            // Both tables share one id within the frame, which ImGui allows: it treats them as
            // instances of the same table.
            in_header([] { app::ui::header_label("Dropped", "Frames dropped, of those sent"); });
            in_header([] { app::ui::header_label("Ready"); });
        },
        drawn);
    // Stops the test here if the header is missing, since the next check reads through the
    // pointer.
    ASSERT_TRUE(drawn.find("Dropped", "header"));
    EXPECT_EQ(drawn.find("Dropped", "header")->hover, "Frames dropped, of those sent");
    EXPECT_EQ(drawn.find("Ready", "header")->hover, "");

    struct Case {
        app::ui::Rgba8 colour;
        bool active;
        app::ui::Rgba8 mark;
    };
    // A greyed mark has all four channels, alpha too, at 0.45 of their value, rounded to the
    // nearest: 255 gives 114.75, so 115; 70 gives 31.5, so 32; 1 gives 0.45, so 0; 200 gives 90.
    // An active site's colour passes unchanged.
    for (const auto& c : {Case{{255, 0, 0, 255}, true, {255, 0, 0, 255}}, Case{{255, 0, 0, 255}, false, {115, 0, 0, 115}},
                          Case{{145, 70, 255, 255}, false, {65, 32, 115, 115}}, Case{{1, 3, 0, 200}, false, {0, 1, 0, 90}}})
        EXPECT_EQ(app::ui::site_mark_colour(c.colour, c.active), c.mark);
    // The number is read as red, green, blue from the high byte down: 0x91 is 145, 0x46 is 70,
    // 0xff is 255. Alpha is added as 255.
    EXPECT_EQ(app::ui::opaque(0x9146ff), (app::ui::Rgba8{145, 70, 255, 255}));
}

TEST(StageMaskRows, PlaceAndCornersShowOnlyWhileAShapeIsOn) {
    app_test::Headless context;
    PanelRunner runner{1500, 900, std::nullopt, false};  // the size every App frame of this program uses
    app::ui::Recorder drawn;
    struct Case {
        show::MaskShape shape;
        std::vector<std::string> drags;
    };
    using S = show::MaskShape;
    // The lists are compared in the order drawn. Size stays even without a shape, and the rotation
    // comes with Rounded but not with Circle, which looks the same at any angle.
    for (const auto& c : {Case{S::None, {"Size"}}, Case{S::Rounded, {"Size", "X", "Y", "Corner", "stage_mask_rotation"}},
                          Case{S::Circle, {"Size", "X", "Y", "Corner"}}}) {
        // The rows may write to both arguments, so each case gets its own shape and a fresh fit,
        // and nothing carries over.
        show::MaskShape shape = c.shape;
        show::MaskFit fit;
        runner.frame([&] { app::ui::stage_mask_rows(shape, fit); }, drawn);
        EXPECT_TRUE(drawn.find("stage_mask", "combo")) << static_cast<int>(c.shape);
        EXPECT_EQ(drawn.labels("drag"), c.drags) << static_cast<int>(c.shape);
    }
    show::MaskShape shape = S::None;
    show::MaskFit fit;
    // Both entries fit in one frame because the Size row is there even while the shape is None.
    // Size is typed in percent and kept as a fraction, so 40 becomes 0.4.
    drawn.enter = {{"stage_mask", 2.0f}, {"Size", 40.0f}};
    runner.frame([&] { app::ui::stage_mask_rows(shape, fit); }, drawn);
    EXPECT_EQ(shape, S::Pill);
    EXPECT_FLOAT_EQ(fit.size, 0.4f);
}
