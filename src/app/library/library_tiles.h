#pragma once
// The Library's rows as a grid of tiles: a poster with the file's name under it, one tile per row
// of the view, reporting clicks and double-clicks as the list does.
#include "app/library/library_table_view.h"

#include <imgui.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace library_table {

// How many tiles fit across this width (at least 1).
std::size_t tile_columns(float width);

struct TileReports {
    std::optional<std::filesystem::path> clicked;
    std::optional<std::pair<std::filesystem::path, media::MediaKind>> double_clicked;
};

void draw_tiles(LibraryTab& tab, const TableInputs& inputs, TileReports& reports);

// The picture fitted into the area (or the kind's symbol while there is none), on black.
void paint_thumb(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::optional<app::PictureTexture>& texture,
                 media::MediaKind kind, float rounding);

}  // namespace library_table
