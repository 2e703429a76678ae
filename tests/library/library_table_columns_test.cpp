// The Library list's columns: widths that give way from the right in a narrow panel, and the
// dividers the operator drags (a double-click brings the defaults back).
#include "app/widgets.h"
#include "library_table/library_table_view.h"
#include "library_table/media_table.h"
#include "ui/headless.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>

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
    // One frame with the list in a 600-point window; the widths the list laid out.
    std::string frame() {
        app::ui::set_recorder(&drawn);
        drawn.items.clear();
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({600, 400});
        ImGui::Begin("Library");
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
    library_table::LibraryTab tab;
    app::ui::Recorder drawn;
};

TEST(ColumnDividers, DraggingWidensAColumnAtTheNamesCostAndADoubleClickRestoresTheDefaults) {
    Table table;
    auto& io = ImGui::GetIO();
    const std::string defaults = table.frame();
    const ImVec2 grip = table.divider(3);  // right of Shape
    io.MousePos = grip;
    table.frame();
    io.MouseDown[0] = true;
    table.frame();
    io.MousePos = ImVec2(grip.x + 20, grip.y);
    table.frame();
    io.MouseDown[0] = false;
    const std::string dragged = table.frame();
    EXPECT_NE(dragged, defaults);
    int name_before = 0, shape_before = 0, name_after = 0, shape_after = 0;
    std::sscanf(defaults.c_str(), "%*d %*d %d %d", &name_before, &shape_before);
    std::sscanf(dragged.c_str(), "%*d %*d %d %d", &name_after, &shape_after);
    EXPECT_EQ(shape_before, 58);
    EXPECT_EQ(shape_after, 78) << dragged;
    EXPECT_EQ(name_after, name_before - 20) << dragged;
    EXPECT_EQ(table.frame(), dragged) << "the dragged width stays";

    // A double-click on a divider: every column back to its default.
    io.MousePos = table.divider(5);
    table.frame();
    for (int click = 0; click < 2; ++click) {
        io.MouseDown[0] = true;
        table.frame();
        io.MouseDown[0] = false;
        table.frame();
    }
    EXPECT_EQ(table.frame(), defaults);
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

}  // namespace
