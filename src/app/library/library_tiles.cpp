/*
 * Draws the view as a scrolling grid: draw_tiles works out how many columns fit, lets a list
 * clipper choose the lines in sight and calls one_tile for each file on them. A tile reserves its
 * area with an invisible button and then paints over it through the window's draw list, so layout
 * and input come from the button alone. Clicks go into the caller's TileReports, the tile's
 * rectangle into tab.anchors.
 */
#include "app/library/library_tiles.h"

#include "app/ui/widgets.h"
#include "app/ui/media_table.h"
#include "library/path_keys.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace library_table {

namespace {

// The widths depend on each other: 3 px margin, 98 px picture and 3 px margin make the 104 px
// tile, and one_tile has those margins written in.
constexpr float tile_w = 104, tile_h = 80.5f, gap = 6;
constexpr float thumb_w = 98, thumb_h = 52.5f;

ImU32 usage_dot_colour(std::uint8_t state) {
    return state == 2 ? IM_COL32(243, 139, 168, 255) : state == 1 ? IM_COL32(166, 227, 161, 255) : IM_COL32(166, 173, 200, 255);
}

void one_tile(LibraryTab& tab, const TableInputs& inputs, const LibraryItem& item, TileReports& reports) {
    // The buttons all share the name ##tile; the path keeps their ids apart, even for two files
    // with the same display name.
    ImGui::PushID(item.path.c_str());
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + tile_w, min.y + tile_h);
    const bool clicked = ImGui::InvisibleButton("##tile", ImVec2(tile_w, tile_h));
    const bool hovered = ImGui::IsItemHovered();
    const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    const bool focused = tab.focused && library::same_path(*tab.focused, item.path);
    auto* draw = ImGui::GetWindowDrawList();
    const ImU32 fill = focused   ? IM_COL32(38, 50, 70, 71)
                       : hovered ? ImGui::GetColorU32(ImGuiCol_FrameBgHovered)
                                 : ImGui::GetColorU32(ImGuiCol_FrameBg);
    draw->AddRectFilled(min, max, fill, 5);
    const ImVec2 thumb_min(min.x + 3, min.y + 3), thumb_max(min.x + 3 + thumb_w, min.y + 3 + thumb_h);
    std::optional<app::PictureTexture> texture;
    // Only lines the clipper hands out reach this call, so posters are asked for as their tiles
    // scroll into view.
    if (inputs.poster) texture = inputs.poster(item.path, item.kind);
    paint_thumb(draw, thumb_min, thumb_max, texture, item.kind, 3);
    // The name, cut to its width.
    const float name_width = 94;
    std::string name = item.display_name;
    ImFont* font = ImGui::GetFont();
    const float size = 12;
    if (font->CalcTextSizeA(size, FLT_MAX, 0, name.c_str()).x > name_width) {
        while (!name.empty() && font->CalcTextSizeA(size, FLT_MAX, 0, (name + "…").c_str()).x > name_width) {
            name.pop_back();
            while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
        }
        name += "…";
    }
    draw->AddText(font, size, ImVec2(min.x + 5, thumb_max.y + 4), ImGui::GetColorU32(ImGuiCol_Text), name.c_str());
    if (item.usage) draw->AddCircleFilled(ImVec2(thumb_max.x - 7, thumb_min.y + 7), 4, usage_dot_colour(item.usage->state));
    if (hovered) ImGui::SetTooltip("%s", item.file_name.c_str());
    tab.anchors.push_back({item.display_name, min.x, min.y, max.x, max.y});
    const std::string poster_text =
        texture ? fmt::format("{}x{}", texture->width, texture->height) : std::string(dash_text);
    app::ui::record_item({"tile", item.display_name, true, item.file_name, poster_text, focused});
    // A double-click wins over a click seen in the same frame, so a tile reports one or the other.
    if (double_clicked || app::ui::recorded_press("double-click:" + item.display_name))
        reports.double_clicked = {item.path, item.kind};
    else if (clicked || app::ui::recorded_press("click:" + item.display_name))
        reports.clicked = item.path;
    ImGui::PopID();
}

}  // namespace

// The last tile needs no gap after it, hence the gap added to the width: 324 px gives 330 / 110 =
// 3 columns, 323 px gives 2. A width too small for one tile still answers 1, because draw_tiles
// divides by the result.
std::size_t tile_columns(float width) {
    const auto columns = static_cast<std::int64_t>(std::floor((width + gap) / (tile_w + gap)));
    return static_cast<std::size_t>(std::max<std::int64_t>(columns, 1));
}

void paint_thumb(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::optional<app::PictureTexture>& texture,
                 media::MediaKind kind, float rounding) {
    draw->AddRectFilled(min, max, IM_COL32(0, 0, 0, 255), rounding);
    const float w = max.x - min.x, h = max.y - min.y;
    if (texture && texture->id && texture->width > 0 && texture->height > 0) {
        // The smaller ratio fits the whole picture: 1920x1080 in a 98x52.5 area scales by about
        // 0.0486 to 93.3x52.5, leaving 2.3 px of black on the left and right.
        const float s = std::min(w / float(texture->width), h / float(texture->height));
        const float tw = texture->width * s, th = texture->height * s;
        const ImVec2 at(min.x + (w - tw) / 2, min.y + (h - th) / 2);
        draw->AddImage(static_cast<ImTextureID>(texture->id), at, ImVec2(at.x + tw, at.y + th));
        return;
    }
    const char* symbol = bulk_media_window::kind_emoji(kind);
    const ImVec2 text = ImGui::CalcTextSize(symbol);
    draw->AddText(ImVec2(min.x + (w - text.x) / 2, min.y + (h - text.y) / 2), IM_COL32(166, 173, 200, 255), symbol);
}

void draw_tiles(LibraryTab& tab, const TableInputs& inputs, TileReports& reports) {
    const std::size_t columns = tile_columns(ImGui::GetContentRegionAvail().x);
    // Rounds up: 7 files in 3 columns make 3 lines, and an empty view makes none.
    const std::size_t lines = (tab.view.size() + columns - 1) / columns;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(gap, gap));
    if (ImGui::BeginChild("library_tiles", ImVec2(0, std::max(60.0f, ImGui::GetContentRegionAvail().y - 22)))) {
        ImGuiListClipper clipper;
        // The height given here matches the real lines only while the pushed item spacing equals
        // gap; change one alone and the lines drift from where the clipper expects them.
        clipper.Begin(static_cast<int>(lines), tile_h + gap);
        while (clipper.Step()) {
            for (int line = clipper.DisplayStart; line < clipper.DisplayEnd; ++line) {
                for (std::size_t i = 0; i < columns; ++i) {
                    const std::size_t at = static_cast<std::size_t>(line) * columns + i;
                    if (at >= tab.view.size()) break;
                    if (i) ImGui::SameLine();
                    one_tile(tab, inputs, tab.items[tab.view[at]], reports);
                }
            }
        }
    }
    // ImGui wants EndChild even when BeginChild answered false, so it stands outside the if.
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace library_table
