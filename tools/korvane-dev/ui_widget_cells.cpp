/*
 * Draws three small tables and a block of mask rows, stacked from top to bottom, through the
 * app::ui cell functions. The ticks, the sort choice and the mask live in the WidgetCells passed
 * in by reference, so the caller has to keep one object across frames for a change to last. The
 * destinations table alone keeps no state and draws two fixed rows. All of it must be called
 * inside an open ImGui window.
 */
#include "ui_widget_cells.h"

#include "app/ui/mask_controls.h"
#include "app/ui/table_cells.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <optional>

namespace {

void file_table(WidgetCells& cells) {
    ImGui::TextUnformatted("Tick-all");
    // ImGui wants EndTable just when BeginTable returned true, so a table that isn't drawn leaves
    // here at once.
    if (!ImGui::BeginTable("##widget_files", 2, ImGuiTableFlags_Borders, ImVec2(220, 0))) return;
    ImGui::TableSetupColumn("tick", ImGuiTableColumnFlags_WidthFixed, 28);
    ImGui::TableSetupColumn("Name");
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    ImGui::TableNextColumn();
    const auto ticked = std::count_if(cells.files.begin(), cells.files.end(), [](const auto& f) { return f.second; });
    std::optional<bool> request;
    // The box gets two answers, all ticked and some ticked. With two of three files ticked these
    // are false and true, the mixed state. A click comes back in request.
    app::ui::tick_all_cell(ticked == static_cast<long>(cells.files.size()), ticked > 0, request);
    ImGui::TableNextColumn();
    app::ui::header_label("Name");
    for (auto& [name, tick] : cells.files) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // The "##" hides the name from the label but keeps it as the ID, so two files of the same
        // name would share one ID.
        ImGui::Checkbox(("##" + name).c_str(), &tick);
        // A scripted press flips the tick as a click would: "tick:logo.png" turns that file from
        // false to true.
        if (app::ui::recorded_press("tick:" + name)) tick = !tick;
        ImGui::TableNextColumn();
        app::ui::text_cell(name);
    }
    ImGui::EndTable();
    // Applied after the rows are drawn, so a tick-all click shows in the rows from the next frame
    // on.
    if (request)
        for (auto& file : cells.files) file.second = *request;
}

void show_list(WidgetCells& cells) {
    ImGui::TextUnformatted("Show list header");
    if (!ImGui::BeginTable("##widget_show_list", 4, ImGuiTableFlags_Borders, ImVec2(330, 0))) return;
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    using C = library::ShowListColumn;
    for (const auto& [label, column] : {std::pair{"Name", C::Name}, std::pair{"Shape", C::Shape},
                                        std::pair{"Schedule", C::Schedule}, std::pair{"Last saved", C::LastSaved}}) {
        ImGui::TableNextColumn();
        // Each header is given the current sort column and direction from cells. There are no rows
        // under them to sort.
        app::ui::show_list_header(label, column, cells.show_sort, cells.show_descending);
    }
    ImGui::EndTable();
}

void destination_cells() {
    ImGui::TextUnformatted("Destinations cells");
    if (!ImGui::BeginTable("##widget_destinations", 3, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg, ImVec2(330, 0)))
        return;
    ImGui::TableSetupColumn("Site", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Tested", ImGuiTableColumnFlags_WidthFixed, 50);
    ImGui::TableSetupColumn("Bitrate", ImGuiTableColumnFlags_WidthFixed, 80);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    ImGui::TableNextColumn();
    app::ui::header_label("Site", "Each site selected for this show");
    ImGui::TableNextColumn();
    app::ui::header_label("Tested", "Tested ready in its Show steps: open its page, test it, and say it showed");
    ImGui::TableNextColumn();
    app::ui::header_label("Bitrate");
    const struct {
        const char* name;
        std::uint32_t colour;
        bool active;
        const char* bitrate;
    } rows[] = {{"YouTube", 0xff0000, true, "6000 kbps"}, {"Twitch", 0x9146ff, false, "—"}};
    for (const auto& row : rows) {
        // The 22 is the least height of the row, not a fixed one.
        ImGui::TableNextRow(0, 22);
        ImGui::TableNextColumn();
        app::ui::site_cell({row.name, nullptr, app::ui::opaque(row.colour), row.active, colors::rgb(0x7f849c)});
        ImGui::TableNextColumn();
        app::ui::check_cell(row.active, colors::rgb(0x5ac85a));
        ImGui::TableNextColumn();
        // The inactive row's bitrate is greyed; the active one passes no colour. The std::optional
        // wrapper gives both branches one type.
        app::ui::text_cell(row.bitrate, row.active ? std::nullopt : std::optional(colors::rgb(0x7f849c)));
        // Adds one "site" item per row to the recording, with the row's active state, beside
        // whatever the cells record.
        app::ui::record_item({"site", row.name, row.active});
    }
    ImGui::EndTable();
}

}  // namespace

void draw_widget_cells(WidgetCells& cells) {
    file_table(cells);
    ImGui::Dummy(ImVec2(0, 6));
    show_list(cells);
    ImGui::Dummy(ImVec2(0, 6));
    destination_cells();
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted("Stage mask rows");
    // The width holds for the items up to the matching PopItemWidth; without the pop it would
    // carry on to whatever is drawn next.
    ImGui::PushItemWidth(120);
    app::ui::stage_mask_rows(cells.mask, cells.fit);
    ImGui::PopItemWidth();
}
