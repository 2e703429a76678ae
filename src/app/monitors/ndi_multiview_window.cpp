// The "NDI Multiview" window: several NDI sources at once, one per 460 × 259 tile, each tile with
// a receiver of its own.
#include "app/monitors/monitor_windows.h"

#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace app::monitor_window {

namespace {

constexpr float tile_width = 460, tile_height = 259;

// Draws one tile: its picker and buttons, an error if there is one, then the picture or a status
// text. It only sets `remove` and leaves the erasing to the caller, which is still walking the
// tiles.
void draw_tile(MultiviewTile& tile, std::size_t index, ndi::NdiFinder& finder, TextureHost& textures,
               Clock::time_point now, bool& remove) {
    ImGui::PushID(static_cast<int>(index));
    ImGui::BeginGroup();
    const std::string id = fmt::format("ndi_multiview_tile_{}", index);
    auto& receiver = *tile.receiver;
    source_picker(id, receiver, tile.source, tile.picture, finder, textures, 260);
    if (receiver.has_source()) {
        ImGui::SameLine();
        if (ui::button(fmt::format("Disconnect##{}", id))) {
            // The receiver and the picture are separate: without emptying the picture, its texture
            // would stay and the last frame would still be drawn.
            receiver.disconnect();
            tile.picture.empty(textures);
        }
    }
    ImGui::SameLine();
    if (ui::button(fmt::format("✕##{}", id))) remove = true;
    if (auto error = receiver.last_error()) ui::text(*error, colors::rgb(0xdc5050));
    const std::string text = feed_status_text(receiver, tile.picture, textures, now);
    if (auto picture = receiver.latest_frame(); picture && receiver.feed_state(now) != ndi::NdiFeedState::SignalLost)
        tile.picture.show(textures, id.c_str(), *picture);
    // The corner is read before Dummy moves the cursor on. Dummy reserves the tile's space,
    // because drawing through the draw list takes up none in the layout.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(tile_width, tile_height));
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (!tile.picture.texture) {
        list->AddRectFilled(min, ImVec2(min.x + tile_width, min.y + tile_height), IM_COL32(30, 30, 30, 255), 2);
        ImFont* font = fonts::font(fonts::TextStyle::Body);
        const ImVec2 extent = font->CalcTextSizeA(14, FLT_MAX, 0, text.c_str());
        // Centred by halving what is left over: a text 100 wide starts 180 from the tile's left
        // edge, (460 - 100) / 2.
        list->AddText(font, 14, ImVec2(min.x + (tile_width - extent.x) / 2, min.y + (tile_height - extent.y) / 2),
                      IM_COL32(120, 120, 120, 255), text.c_str());
        // Text on the draw list doesn't go through ui::text, so it is recorded by hand.
        ui::record_item({"text", text, true, "", {}});
    } else {
        const Fit fit = fit_picture(static_cast<float>(tile.picture.width), static_cast<float>(tile.picture.height),
                                    tile_width, tile_height);
        list->AddImage(*tile.picture.texture, ImVec2(min.x + fit.x, min.y + fit.y),
                       ImVec2(min.x + fit.x + fit.width, min.y + fit.y + fit.height));
    }
    ImGui::EndGroup();
    ImGui::PopID();
}

}  // namespace

void ndi_multiview_content(std::vector<MultiviewTile>& tiles, ndi::NdiFinder& finder, TextureHost& textures,
                           Clock::time_point now, const std::optional<std::string>& ndi_unavailable) {
    if (ui::button("Rescan")) finder.start();
    if (finder.running()) {
        ImGui::SameLine();
        ui::spinner();
    }
    ImGui::SameLine(0, 6);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0, 6);
    // Only noted here and acted on after the grid, so a new tile is first drawn on the next frame.
    const bool add = ui::button("+ Add Tile");
    if (ndi_unavailable) ui::text(fmt::format("NDI unavailable: {}", *ndi_unavailable), colors::rgb(0xdc5050));

    std::optional<std::size_t> removed;
    ImGui::BeginChild("ndi_multiview_grid");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(12, 12));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        bool remove = false;
        draw_tile(tiles[i], i, finder, textures, now, remove);
        if (remove) removed = i;
        // Two tiles to a line: an even index with a tile after it keeps the line open. With three
        // tiles, 0 and 1 share a line and 2 stands alone.
        if (i % 2 == 0 && i + 1 < tiles.size()) ImGui::SameLine();
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
    // Erased after the loop, since erasing inside it would shift the tiles still to be drawn. The
    // picture is emptied first, while the tile still exists. Later tiles move down one index and
    // take the matching ids.
    if (removed) {
        tiles[*removed].receiver->disconnect();
        tiles[*removed].picture.empty(textures);
        tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(*removed));
    }
    if (add) tiles.emplace_back();
}

// The tiles themselves stay in the list, so reopening the window shows the same grid.
void disconnect_tiles(std::vector<MultiviewTile>& tiles, TextureHost& textures) {
    for (auto& tile : tiles) {
        tile.receiver->disconnect();
        tile.picture.empty(textures);
    }
}

}  // namespace app::monitor_window
