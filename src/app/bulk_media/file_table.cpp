// The file table of the List view: the tick-all box, ten sortable titles, one 30-point row per
// listed file with its twelve cells; ticks, selection and sort are applied after the rows.
#include "app/bulk_media/bulk_window.h"

#include "app/ui/duration_label.h"
#include "app/ui/table_cells.h"
#include "app/ui/widgets.h"
#include "bulk_media/bulk_texts.h"
#include "library/library_item.h"
#include "app/ui/media_table.h"
#include "media/shape_class.h"
#include "library/path_keys.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace bulk_media_window {

namespace {

// Widths are read and stored under this one id, so both calls in file_table must keep using it.
constexpr const char* widths_id = "bulk_cols";

// Two leading columns, the flexible one, eight with defaults and one trailing make twelve,
// matching the names in file_table. Defaults and minimums are lists of equal length; a new column
// has to be added to both, to the names and to the row's cells.
ColumnPlan bulk_column_plan() {
    ColumnPlan plan;
    plan.leading = {18, 48};
    plan.flexible_min = 110;
    plan.defaults = {70, 80, 50, 50, 54, 54, 62, 56};
    plan.minimums = {40, 40, 36, 36, 36, 36, 40, 40};
    plan.trailing = {52};
    return plan;
}

ImVec4 table_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

// The colour of the small square before the kind's name. A value outside the four cases gets the
// grey at the end.
ImVec4 bulk_kind_colour(media::MediaKind kind) {
    switch (kind) {
        case media::MediaKind::Video: return table_rgb(137, 180, 250);
        case media::MediaKind::Audio: return table_rgb(166, 227, 161);
        case media::MediaKind::Picture: return table_rgb(250, 179, 135);
        case media::MediaKind::Text: return table_rgb(245, 194, 231);
    }
    return table_rgb(127, 132, 156);
}

// Moves the cursor by the room left over: a text 56 wide in a cell of 80 starts 24 further right.
// A text wider than the cell stays at the left edge, so its beginning remains visible.
void right_aligned_cell(const std::string& text, const char* hover = nullptr) {
    const float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text.c_str()).x;
    if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
    ImGui::TextUnformatted(text.c_str());
    if (hover && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
}

void weak_or_plain_cell(const std::string& text, bool weak) {
    if (weak) ImGui::TextDisabled("%s", text.c_str());
    else ImGui::TextUnformatted(text.c_str());
}

// Draws one row and changes nothing in the window, which it gets as const. A tick or a selection
// is only noted in `results`, so the lists being walked stay the same until the last row is drawn.
void bulk_row(const BulkMediaWindow& w, const BulkEntry& e, BulkHost& host, int year, RowResults& results) {
    // The path keeps the ids apart: every row uses the same "##tick" and "##row".
    ImGui::PushID(e.path.c_str());
    ImGui::TableNextRow(0, 30);
    const bool selected = w.selected && library::same_path(*w.selected, e.path);
    ImGui::TableSetColumnIndex(0);
    const bool was_ticked = w.ticked.contains(e.path.string());
    bool ticked = was_ticked;
    bool tick_clicked = false;
    if (ImGui::Checkbox("##tick", &ticked) || app::ui::recorded_press("bulk tick:" + e.display_name)) {
        // Built from the old state and not from `ticked`, because a recorded press doesn't go
        // through the checkbox and leaves that variable unchanged.
        results.tick = {e.path, !was_ticked};
        tick_clicked = true;
    }
    ImGui::TableSetColumnIndex(1);
    const ImVec2 thumb = ImGui::GetCursorScreenPos();
    // Painted straight into the draw list, so it adds no item of its own that could take clicks
    // from the row.
    paint_media_thumb(ImGui::GetWindowDrawList(), thumb, ImVec2(thumb.x + 44, thumb.y + 26), host.thumbnail(e.path, e.kind), e.kind);
    ImGui::TableSetColumnIndex(2);
    const ImVec2 row_top = ImGui::GetCursorScreenPos();
    // The selectable spans all columns, so a click anywhere in the row selects the file. Allowing
    // overlap lets the checkbox, drawn earlier in the same area, still receive its own clicks.
    const bool clicked = ImGui::Selectable("##row", selected,
                                           ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
                                           ImVec2(0, 26));
    // The row's own box: the note comes after the cells, whose last may be empty or clipped.
    const app::ui::DrawnItem::Box row_box = app::ui::last_item_box();
    // Goes back over the selectable just drawn, 4 points down, so that the name lies on top of it.
    ImGui::SetCursorScreenPos(ImVec2(row_top.x, row_top.y + 4));
    const std::string hover = fmt::format("{}\n{}", e.file_name, host.display_path(e.path));
    paint_cell_text(ImGui::GetWindowDrawList(), e.display_name, ImGui::GetFontSize(),
                    // A name of its own stands out in the strong (white) text.
                    e.custom_name ? IM_COL32_WHITE : ImGui::GetColorU32(ImGuiCol_Text), ImGui::GetCursorScreenPos(),
                    ImGui::GetContentRegionAvail().x);
    ImGui::Dummy(ImVec2(1, ImGui::GetFontSize()));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
    ImGui::TableSetColumnIndex(3);
    {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Half the font size down is the middle of the text line; the 8 by 8 square is centred on
        // it and the label starts 12 to the right.
        const float mid = at.y + ImGui::GetFontSize() / 2;
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(at.x, mid - 4), ImVec2(at.x + 8, mid + 4),
                                                  ImGui::ColorConvertFloat4ToU32(bulk_kind_colour(e.kind)), 2);
        ImGui::SetCursorScreenPos(ImVec2(at.x + 12, at.y));
        ImGui::TextUnformatted(std::string(media::kind_label(e.kind)).c_str());
    }
    ImGui::TableSetColumnIndex(4);
    if (e.width > 0 && e.height > 0) right_aligned_cell(fmt::format("{}×{}", e.width, e.height), resolution_name(e.width, e.height));
    else dash_cell();
    ImGui::TableSetColumnIndex(5);
    const auto shape = shape_label(e);
    if (shape) aspect_badge(*shape);
    else dash_cell();
    ImGui::TableSetColumnIndex(6);
    // Only video and sound show a length, even if another kind of file carries a duration.
    const bool timed = e.kind == media::MediaKind::Video || e.kind == media::MediaKind::Audio;
    if (timed && e.duration) app::ui::duration_label(*e.duration);
    else dash_cell();
    ImGui::TableSetColumnIndex(7);
    const std::string sound = sound_text(e);
    if (sound == "—") {
        dash_cell();
    } else {
        // Plain text is kept for sound that was really measured in a video or sound file;
        // everything else is shown weak.
        weak_or_plain_cell(sound, !(timed && e.measured && e.audio));
        if (e.audio && ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", fmt::format("{} · {} kHz", e.audio->codec, khz_text(e.audio->sample_rate)).c_str());
    }
    ImGui::TableSetColumnIndex(8);
    const std::string format = format_text(e);
    if (format == "—") dash_cell();
    else ImGui::TextUnformatted(format.c_str());
    ImGui::TableSetColumnIndex(9);
    right_aligned_cell(size_text(e.size));
    ImGui::TableSetColumnIndex(10);
    ImGui::TextUnformatted(short_date(e.added, year).c_str());
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", e.added_known ? "The day Korvane added it" : "Already in the folder: the day the file last changed");
    ImGui::TableSetColumnIndex(11);
    // A file that isn't in the show leaves the cell empty, without a dash.
    if (e.in_show) {
        ImGui::TextColored(table_rgb(166, 227, 161), "✓");
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("This show's Media Library has it (same name and size).");
    }
    app::ui::record_item(
        {"row", e.display_name, true, hover, fmt::format("{} | {}", shape.value_or("—"), sound), selected, row_box});
    // Ticking a box must not also select the row, so a tick in the same frame wins over the click.
    if (!tick_clicked && (clicked || app::ui::recorded_press("bulk click:" + e.display_name))) results.select = e.path;
    ImGui::PopID();
}

}  // namespace

// Draws the table from `visible`, which holds indexes into `entries`. Header clicks, ticks and the
// selection are gathered in locals and written back at the end, so a new sort shows from a later
// frame on.
void file_table(float height, BulkMediaWindow& w, BulkHost& host, int year) {
    // Starting from whether there are ticks at all keeps a list without files and without ticks
    // from showing a ticked box.
    bool all_ticked = !w.ticked.empty(), any_ticked = false;
    for (const auto index : w.visible) {
        const bool ticked = w.ticked.contains(w.entries[index].path.string());
        all_ticked = all_ticked && ticked;
        any_ticked = any_ticked || ticked;
    }
    auto sort = static_cast<std::uint8_t>(w.sort.column);
    bool descending = w.sort.reversed;
    // Stays empty unless the box in the header was used, which tells "untick all" apart from
    // "nothing happened".
    std::optional<bool> tick_all;
    RowResults results;
    const auto plan = bulk_column_plan();
    if (ImGui::BeginChild("bulk_table_scroll", ImVec2(0, height), false, ImGuiWindowFlags_HorizontalScrollbar)) {
        const auto widths = column_widths(widths_id, plan);
        const std::vector<std::string> names{"##tick", "##thumb", "Name",   "Kind",  "Resolution", "Shape",
                                             "Length", "Sound",   "Format", "Size",  "Added",      "In show"};
        // The premultiplied (38, 50, 70, 71) of the selected row, as a straight colour.
        ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(137 / 255.0f, 180 / 255.0f, 250 / 255.0f, 71 / 255.0f));
        const ImVec2 table_top = ImGui::GetCursorScreenPos();
        const float body = std::max(0.0f, height - 26);
        std::optional<std::vector<float>> dragged;
        if (ImGui::BeginTable("bulk_table_2", static_cast<int>(names.size()),
                              ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_NoSavedSettings |
                                  ImGuiTableFlags_SizingFixedFit,
                              ImVec2(0, body))) {
            // Freezes the first row, so the titles stay in place while the files scroll beneath
            // them.
            ImGui::TableSetupScrollFreeze(0, 1);
            exact_columns(names, widths);
            if (w.scroll_to_row) {
                // Brought into view once; scrolling away by hand afterwards stays.
                const float row_y = static_cast<float>(*std::exchange(w.scroll_to_row, std::nullopt)) * (30 + ImGui::GetStyle().CellPadding.y * 2);
                // The visible height leaves out the 22 points of the frozen header, which cover
                // the top of the body.
                const float top = ImGui::GetScrollY(), view = body - 22;
                // Scrolls no further than needed, and not at all if the row is in view. With a
                // cell padding of 2, row 10 starts at 340; at scroll 0 and a view of 300 its lower
                // edge of 370 is out of sight, so the scroll becomes 70.
                if (row_y < top) ImGui::SetScrollY(row_y);
                else if (row_y + 30 > top + view) ImGui::SetScrollY(row_y + 30 - view);
            }
            ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 22);
            ImGui::TableSetColumnIndex(0);
            app::ui::tick_all_cell(all_ticked, any_ticked, tick_all);
            static constexpr std::pair<const char*, bool> titles[] = {
                {"Name", false}, {"Kind", false}, {"Resolution", true}, {"Shape", false}, {"Length", true},
                {"Sound", false}, {"Format", false}, {"Size", true}, {"Added", false}, {"In show", false}};
            // The position in `titles` doubles as the sort column's number, which is cast back to
            // BulkColumn below, so the order of the titles must match that type. The 2 skips the
            // tick and picture columns.
            for (std::uint8_t i = 0; i < 10; ++i) {
                ImGui::TableSetColumnIndex(2 + i);
                sortable_header(titles[i].first, i, titles[i].second, sort, descending);
            }
            ImGuiListClipper clipper;
            // Only the rows in view are drawn. The height given here must equal that of a row in
            // bulk_row, 30 plus the padding on both sides, or the scrollbar and the rows would
            // drift apart.
            clipper.Begin(static_cast<int>(w.visible.size()), 30 + ImGui::GetStyle().CellPadding.y * 2);
            while (clipper.Step())
                for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r)
                    bulk_row(w, w.entries[w.visible[static_cast<std::size_t>(r)]], host, year, results);
            dragged = column_dividers(plan, widths, table_top, body);
            ImGui::EndTable();
        }
        // Set only when a divider was dragged, so the stored widths aren't rewritten on every
        // frame.
        if (dragged) store_column_widths(widths_id, *dragged);
        ImGui::PopStyleColor();
    }
    ImGui::EndChild();
    // Works on the listed files only: ticks on files that a filter hides are neither added nor
    // removed.
    if (tick_all) {
        for (const auto index : w.visible) {
            const std::string path = w.entries[index].path.string();
            if (*tick_all) w.ticked.insert(path);
            else w.ticked.erase(path);
        }
    }
    apply_row_results(w, results);
    w.sort = {descending, static_cast<BulkColumn>(sort)};
}

}  // namespace bulk_media_window
