#pragma once
// The Bulk Media window's body and its pieces: the toolbar, the filter bar, the list pane (chips,
// table or tiles, copy bar) and the detail pane. They change only the window's state and queue
// what the application must do as actions.
#include "app/bulk_media/bulk_host.h"
#include "bulk_media/bulk_model.h"

#include <imgui.h>

#include <vector>

namespace bulk_media_window {

// One frame of the body; answers the actions queued in it, those already waiting first.
std::vector<BulkAction> show(BulkMediaWindow& window, BulkHost& host);

void toolbar(std::string& search, BulkView& view, std::vector<BulkAction>& actions);
void filter_bar(BulkMediaWindow& window);
void list_pane(BulkMediaWindow& window, BulkHost& host);
void detail_cell(BulkMediaWindow& window, BulkHost& host);

// The "Preview" window's body: the file's picture as large as the window allows and, for video
// and sound, the player's transport under it.
void preview_body(BulkMediaWindow& window, const BulkEntry& entry, BulkHost& host);

// The parts the list pane stacks.
void filter_chips(BulkMediaWindow& window, BulkHost& host);
void list_area(float height, BulkMediaWindow& window, BulkHost& host);
void file_table(float height, BulkMediaWindow& window, BulkHost& host, int current_year);
void tile_grid(float height, BulkMediaWindow& window, BulkHost& host, int current_year);
void copy_bar(BulkMediaWindow& window, BulkHost& host);

// What a row or tile reported in a frame, applied after the last one.
struct RowResults {
    std::optional<std::pair<std::filesystem::path, bool>> tick;
    std::optional<std::filesystem::path> select;
};
void apply_row_results(BulkMediaWindow& window, RowResults& results);

// Tile grid geometry.
std::size_t tile_columns(float width);
float tile_scroll_offset(std::size_t position, std::size_t columns);

// Cell helpers shared by the table, the tiles and the detail pane.
void paint_media_thumb(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::optional<app::CachedTexture>& texture,
                       media::MediaKind kind);
void paint_cell_text(ImDrawList* draw, const std::string& text, float size, ImU32 colour, ImVec2 at, float max_width);

}  // namespace bulk_media_window
