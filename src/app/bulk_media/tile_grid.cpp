// The Tiles view: rows of 148-point tiles (picture, name, one line of facts, tick box), only the
// rows in view drawn; ticks and selection applied after the last row.
#include "app/bulk_media/bulk_window.h"

#include "app/ui/widgets.h"
#include "bulk_media/bulk_texts.h"
#include "library/path_keys.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace bulk_media_window {

namespace {

// Lays the visible files out in rows of tiles and draws just the rows that meet the scrolled view.
// tile_grid gets the columns from the width and the rows from the file count, moves the cursor
// past the rows above the view, and calls bulk_tile for each file in range. bulk_tile reads the
// window but does not change it: a tick or click goes into RowResults, which apply_row_results
// puts into effect once the child is closed. Tiles of one frame therefore all see the same ticks
// and selection.
constexpr float tile_w = 148, gap = 8, pitch = 156, margin = 12;
// row_pitch comes to 129.25. pitch above is written out and has to stay tile_w + gap, 148 + 8.
constexpr float tile_h = 121.25f, picture_h = 83.25f, row_pitch = tile_h + gap;

void bulk_tile(const BulkMediaWindow& w, const BulkEntry& e, BulkHost& host, int year, RowResults& results) {
    // Identified by path, since files in different folders can share a name.
    ImGui::PushID(e.path.c_str());
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("##tile", ImVec2(tile_w, tile_h));
    const bool hovered = ImGui::IsItemHovered();
    const bool selected = w.selected && library::same_path(*w.selected, e.path);
    auto* draw = ImGui::GetWindowDrawList();
    const ImU32 fill = selected  ? IM_COL32(38, 50, 70, 71)
                       : hovered ? ImGui::GetColorU32(ImGuiCol_FrameBgHovered)
                                 : ImGui::GetColorU32(ImGuiCol_TableRowBgAlt);
    draw->AddRectFilled(min, ImVec2(min.x + tile_w, min.y + tile_h), fill, 6);
    // The well is inset by 4 on each side: 140 wide and 75.25 high for a tile of 148.
    const ImVec2 well_min(min.x + 4, min.y + 4), well_max(min.x + 144, min.y + 4 + picture_h - 8);
    draw->AddRectFilled(well_min, well_max, IM_COL32(0, 0, 0, 255), 4);
    std::optional<app::CachedTexture> picture;
    // Pictures and other media get their image from different host calls. Text files ask for none
    // and leave picture empty.
    if (e.kind == media::MediaKind::Picture) picture = host.picture_thumbnail(e.path, 320);
    else if (e.kind != media::MediaKind::Text) picture = host.thumbnail(e.path, e.kind);
    paint_media_thumb(draw, well_min, well_max, picture, e.kind);
    paint_cell_text(draw, e.display_name, 13, selected ? IM_COL32_WHITE : ImGui::GetColorU32(ImGuiCol_Text),
                    ImVec2(min.x + 6, well_max.y + 4), 136);
    const std::string detail = tile_detail(e, year);
    paint_cell_text(draw, detail, 11, ImGui::GetColorU32(ImGuiCol_TextDisabled), ImVec2(min.x + 6, well_max.y + 20), 136);
    // The tick box over the well's corner.
    ImGui::SetCursorScreenPos(ImVec2(min.x + 7, min.y + 7));
    const bool was_ticked = w.ticked.contains(e.path.string());
    bool ticked = was_ticked;
    bool toggled = ImGui::Checkbox("##tick", &ticked);
    if (app::ui::recorded_press("bulk tick:" + e.display_name)) toggled = true;
    // The tile is the row's last item again, so the next tile follows it.
    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy(ImVec2(tile_w, tile_h));
    const std::string hover = fmt::format("{}\n{}", e.file_name, host.display_path(e.path));
    // Uses the hover state read right after the tile's button, because the last item is a
    // different one by now.
    if (hovered) ImGui::SetTooltip("%s", hover.c_str());
    app::ui::record_item({"tile", e.display_name, true, hover, detail, selected});
    // The new state is the opposite of the one at the start of the tile, so a click and a recorded
    // press together still toggle once. A tick takes precedence over selecting the tile.
    if (toggled) results.tick = {e.path, !was_ticked};
    else if (clicked || app::ui::recorded_press("bulk click:" + e.display_name)) results.select = e.path;
    ImGui::PopID();
}

}  // namespace

std::size_t tile_columns(float width) {
    // The last column needs no gap after it, so one is added back: a width of 640 gives 636 / 156
    // = 4.08, so 4 columns. The answer is at least 1, which the divisions by columns rely on.
    const float columns = std::floor((width - margin + gap) / pitch);
    return columns < 1 ? 1 : static_cast<std::size_t>(columns);
}

float tile_scroll_offset(std::size_t position, std::size_t columns) {
    // position is an index into the visible files, and the whole-number division gives its row.
    // For the top row the result would be negative, so it is raised to 0.
    return std::max(0.0f, static_cast<float>(position / columns) * row_pitch - tile_h);
}

void tile_grid(float height, BulkMediaWindow& w, BulkHost& host, int year) {
    const std::size_t columns = tile_columns(ImGui::GetContentRegionAvail().x);
    // Rounds up: 10 files in 4 columns need 3 rows.
    const std::size_t rows = (w.visible.size() + columns - 1) / columns;
    RowResults results;
    if (ImGui::BeginChild("bulk_tiles", ImVec2(0, height), false)) {
        // The exchange empties the request, so the view jumps once and can then be scrolled
        // freely.
        if (w.scroll_to_row) ImGui::SetScrollY(tile_scroll_offset(*std::exchange(w.scroll_to_row, std::nullopt), columns));
        const float spacing = ImGui::GetStyle().ItemSpacing.y;
        const float step = row_pitch + spacing;
        const float top = ImGui::GetScrollY(), bottom = top + ImGui::GetWindowHeight();
        // With a step of 133.25, a top of 300 and a window 400 high, first is 2 and end is 6, so
        // rows 2 to 5 are drawn.
        std::size_t first = static_cast<std::size_t>(std::floor(top / step));
        std::size_t end = static_cast<std::size_t>(std::ceil(bottom / step));
        if (end > rows) {
            // A list that has become shorter can leave the view past its end. The span is kept and
            // moved back: rows 2 to 5 of a list with 5 rows become 1 to 4. With fewer rows than
            // the span, all are drawn.
            const std::size_t span = end - std::min(first, end);
            end = rows;
            first = rows > span ? rows - span : 0;
        }
        const ImVec2 origin = ImGui::GetCursorPos();
        ImGui::SetCursorPos(ImVec2(origin.x, origin.y + static_cast<float>(first) * step));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(gap, spacing));
        for (std::size_t r = first; r < end; ++r) {
            for (std::size_t c = 0; c < columns; ++c) {
                const std::size_t p = c + columns * r;
                // The last row may be short.
                if (p >= w.visible.size()) break;
                if (c) ImGui::SameLine();
                bulk_tile(w, w.entries[w.visible[p]], host, year, results);
            }
            // ImGui adds its spacing after the tiles and again after this item. With a spacing of
            // 4 a row takes 121.25 + 4 + 4 + 4 = 133.25, exactly step, which the row arithmetic
            // above depends on.
            ImGui::Dummy(ImVec2(0, gap - spacing));
        }
        ImGui::PopStyleVar();
        // The whole grid's height, so the scroll bar spans every row.
        ImGui::SetCursorPos(ImVec2(origin.x, origin.y + std::max(0.0f, static_cast<float>(rows) * step - spacing)));
        ImGui::Dummy(ImVec2(1, 0));
    }
    ImGui::EndChild();
    apply_row_results(w, results);
}

}  // namespace bulk_media_window
