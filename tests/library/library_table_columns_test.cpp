// The Library list's columns: widths that give way from the right in a narrow panel, and the
// dividers the operator drags (a double-click brings the defaults back).
#include "app/ui/widgets.h"
#include "app/library/library_table_view.h"
#include "app/ui/media_table.h"
#include "ui/headless.h"
#include "ui/mouse_button_queue.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <utility>

namespace {

using bulk_media_window::ColumnPlan;

ColumnPlan library_plan() { return {{18, 40}, 70, {58, 58, 40, 58}, {30, 30, 30, 30}, {}}; }

TEST(ColumnWidths, TheFlexibleColumnTakesTheRestAndTheRightmostGiveWayFirst) {
    struct Case {
        const char* what;
        std::vector<float> dragged;
        float available;
        std::vector<float> widths;
    };
    // Six gaps of 8 and a scroll bar of 14 take 62 besides the columns.
    const Case cases[] = {
        {"room to spare", {}, 600, {18, 40, 266, 58, 58, 40, 58}},
        {"dragged widths", {100, 58, 40, 58}, 600, {18, 40, 224, 100, 58, 40, 58}},
        {"a stored list of another length counts as none", {100, 58}, 600, {18, 40, 266, 58, 58, 40, 58}},
        {"In use gives way first", {}, 384, {18, 40, 70, 58, 58, 40, 38}},
        {"then Length, Fit and Shape", {}, 254, {18, 40, 70, 30, 30, 30, 30}},
        {"the flexible column never goes under its minimum", {}, 100, {18, 40, 70, 30, 30, 30, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bulk_media_window::fit_columns(library_plan(), c.dragged, c.available, 8, 14), c.widths) << c.what;
}

struct Table {
    Table() {
        static bool made = [] {
            headless::create_context(900, 600);
            return true;
        }();
        (void)made;
        for (const char* name : {"alpha", "beta"}) {
            library_table::LibraryItem item;
            item.path = std::string("/m/") + name + ".mp4";
            item.display_name = name;
            item.kind = media::MediaKind::Video;
            tab.items.push_back(item);
        }
    }
    // One frame with the list in a 600-point window, `seconds` after the last; the widths the
    // list laid out.
    std::string frame(float seconds = 1.0f / 30.0f) {
        app::ui::set_recorder(&drawn);
        drawn.items.clear();
        ImGui::GetIO().DeltaTime = seconds;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({600, 400});
        ImGui::Begin("Library");
        // Each table starts from the default widths, whatever an earlier test dragged.
        if (std::exchange(fresh, false)) bulk_media_window::store_column_widths("library_cols", {});
        (void)library_table::show(tab, {});
        ImGui::End();
        ImGui::Render();
        app::ui::set_recorder(nullptr);
        const auto* columns = drawn.find("library_cols", "columns");
        return columns ? columns->value : "";
    }
    ImVec2 divider(int column) {
        const auto* item = drawn.find("divider " + std::to_string(column), "divider");
        EXPECT_TRUE(item);
        ImVec2 at{};
        if (item) std::sscanf(item->value.c_str(), "%f,%f", &at.x, &at.y);
        return at;
    }
    // Presses at `from`, moves right by `dx` and lets go; the widths afterwards.
    std::string drag(ImVec2 from, float dx) {
        auto& io = ImGui::GetIO();
        io.MousePos = from;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MousePos = ImVec2(from.x + dx, from.y);
        frame();
        io.MouseDown[0] = false;
        return frame();
    }
    // Two clicks at `at` whose presses the window reported `gap` seconds apart, handed over by
    // the shell's queue to frames `seconds` long; the widths afterwards.
    std::string double_click_through_queue(ImVec2 at, double gap, float seconds) {
        auto& io = ImGui::GetIO();
        io.MousePos = at;
        frame();
        window_shell::MouseButtonQueue clicks;
        const double start = ImGui::GetTime();
        for (const double press : {0.0, gap}) {
            clicks.push(0, true, start + press);
            clicks.push(0, false, start + press + 0.01);
        }
        for (int i = 0; i < 6; ++i) {
            clicks.feed(io, ImGui::GetTime() + seconds);
            frame(seconds);
        }
        EXPECT_FALSE(clicks.pending());
        return frame();
    }
    library_table::LibraryTab tab;
    app::ui::Recorder drawn;
    bool fresh = true;
};

TEST(ColumnDividers, DraggingWidensAColumnAtTheNamesCostAndADoubleClickRestoresTheDefaults) {
    Table table;
    auto& io = ImGui::GetIO();
    const std::string defaults = table.frame();
    const ImVec2 grip = table.divider(3);  // right of Shape
    const std::string dragged = table.drag(grip, 20);
    EXPECT_NE(dragged, defaults);
    int name_before = 0, shape_before = 0, name_after = 0, shape_after = 0;
    std::sscanf(defaults.c_str(), "%*d %*d %d %d", &name_before, &shape_before);
    std::sscanf(dragged.c_str(), "%*d %*d %d %d", &name_after, &shape_after);
    EXPECT_EQ(shape_before, 58);
    EXPECT_EQ(shape_after, 78) << dragged;
    EXPECT_EQ(name_after, name_before - 20) << dragged;
    EXPECT_EQ(table.frame(), dragged) << "the dragged width stays";

    // A double-click on a divider, over the header, over a row and below the rows: every column
    // back to its default.
    ASSERT_FALSE(table.tab.anchors.empty());
    const float first_row = table.tab.anchors.front().y0;
    const struct {
        const char* where;
        float y;
    } heights[] = {{"over the header", first_row - 10}, {"over a row", first_row + 11}, {"below the rows", grip.y}};
    for (const auto& height : heights) {
        ASSERT_EQ(table.frame(), dragged) << height.where;
        io.MousePos = ImVec2(table.divider(3).x, height.y);
        table.frame();
        for (int click = 0; click < 2; ++click) {
            io.MouseDown[0] = true;
            table.frame();
            io.MouseDown[0] = false;
            table.frame();
        }
        EXPECT_EQ(table.frame(), defaults) << height.where;
        ASSERT_EQ(table.drag(grip, 20), dragged) << "dragged out again for the next place";
    }
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

// The window's clicks reach the list through the shell's queue: a quick double-click whose two
// clicks both arrive within one slow frame (a loaded machine) still restores the defaults, and
// two clicks the operator made further apart than a double-click stay two clicks, however
// quickly the frames come.
TEST(ColumnDividers, ADoubleClickIsJudgedByTheOperatorsTimingNotTheFrames) {
    Table table;
    const std::string defaults = table.frame();
    const ImVec2 grip = table.divider(3);
    const std::string dragged = table.drag(grip, 20);
    ASSERT_NE(dragged, defaults);
    EXPECT_EQ(table.double_click_through_queue(grip, 0.1, 0.2f), defaults) << "two quick clicks in one slow frame";
    ASSERT_EQ(table.drag(grip, 20), dragged);
    EXPECT_EQ(table.double_click_through_queue(grip, 0.5, 1.0f / 30), dragged) << "two slow clicks in quick frames";
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

}  // namespace
