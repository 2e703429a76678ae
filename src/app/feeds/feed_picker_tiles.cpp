// The guest tiles at the top of the Guests tab: the cue's guest places as small pictures, the
// hint for the one chosen and a button per Live guest who can go there.
#include "app/desk_context.h"
#include "app/feeds/feeds_desk.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/feeds/feeds_state.h"
#include "app/ui/painted.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"

#include <imgui.h>

namespace {

// The picture takes the top 54 of the tile's 70 pixels; the status line is drawn in the 16 left
// below it.
constexpr float tile_w = 96, tile_h = 70, picture_h = 54;
const ImU32 amber_u32 = IM_COL32(230, 160, 40, 255);
const ImVec4 picker_amber{230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1};
const ImVec4 picker_green{110 / 255.0f, 200 / 255.0f, 110 / 255.0f, 1};

}  // namespace

// Rebuilds the view from the show on each call, draws its tiles, then the guidance or the chosen
// tile's hint and buttons. Only the selection and the stills' textures last from frame to frame,
// in the tab's state.
void app::FeedsDesk::feed_picker_tiles() {
    if (context_.mode() == app::AppMode::Build) return;
    if (hooks_->show_has_tour() && !hooks_->tour_current_screens()) return;
    const app::Cue* cue = cues_.cue_in_view(cues_.preview_cue());
    if (!cue) return;
    auto& feeds = tab_state();
    auto view = app::guest_picker_view(hooks_->guest_view(), *cue, hooks_->lineup(), feeds.tile_selection);
    if (!view.drawn) return;

    // Each still starts the frame unmarked, a tile that finds its picture marks it again, and the
    // sweep after the tiles drops those left unmarked.
    for (auto& [input, still] : feeds.tile_stills) still.drawn = false;
    if (!view.tiles.empty()) {
        const float width = std::max(ImGui::GetContentRegionAvail().x, tile_w);
        // The last tile in a row needs no gap after it, hence the 6 added to the width. At 300
        // pixels, 306 / 102 gives 3 tiles, which fill 3 × 96 + 2 × 6 = 300 exactly; at 299 only 2
        // fit.
        const int per_row = std::max(1, static_cast<int>((width + 6) / (tile_w + 6)));
        const int rows = (static_cast<int>(view.tiles.size()) + per_row - 1) / per_row;
        // At most two rows show at once and the child window scrolls to the rest. Seven tiles at 3
        // per row make (7 + 2) / 3 = 3 rows, but the height stays 2 × 76 + 4 = 156.
        const float height = std::min(rows, 2) * (tile_h + 6) + 4;
        ImGui::BeginChild("guest_tiles", ImVec2(0, height));
        ImFont* small = fonts::font(fonts::TextStyle::Small);
        const auto measure = app::measure_with(small);
        for (std::size_t i = 0; i < view.tiles.size(); ++i) {
            const auto& tile = view.tiles[i];
            if (i % static_cast<std::size_t>(per_row) != 0) ImGui::SameLine(0, 6);
            // The buttons share the label "tile", so the index keeps their ImGui ids apart.
            ImGui::PushID(static_cast<int>(i));
            // Taken before the button moves the cursor; the picture, band, outline and status are
            // all placed from this corner.
            const ImVec2 at = ImGui::GetCursorScreenPos();
            bool clicked = ImGui::InvisibleButton("tile", ImVec2(tile_w, tile_h));
            const bool hovered = ImGui::IsItemHovered();
            if (hovered) ImGui::SetTooltip("%s", tile.hover.c_str());
            const char* status = tile.empty ? "⚠ To connect" : "✓ Connected";
            app::ui::record_item({.kind = "tile", .label = tile.name, .hover = tile.hover, .value = status,
                                  .selected = view.chosen == i});
            // `recorded_press` stands first so that it is called even when the mouse has already
            // clicked; the other way round, `||` would skip it.
            clicked = app::ui::recorded_press(tile.name) || clicked;
            // The selection carries the choice into the next frame, while `view.chosen` outlines
            // the tile in this one.
            if (clicked) feeds.tile_selection = tile.place, view.chosen = i;

            auto* draw = ImGui::GetWindowDrawList();
            const ImVec2 pic_end{at.x + tile_w, at.y + picture_h};
            draw->AddRectFilled(at, pic_end, IM_COL32(20, 20, 20, 255), 4);
            // A picture with no width or height is passed over, which also keeps the aspect ratio
            // below from dividing by zero.
            if (auto picture = show_.input_stills().find(tile.input_name); picture && picture->width && picture->height) {
                auto& still = feeds.tile_stills[tile.input_name];
                // A still is uploaded again only when the picture is a different object from the
                // one last uploaded, or when there is no texture yet, not on each frame.
                if (still.from != picture.get() || !still.texture) {
                    hooks_->put_still(still.texture, "guest-tile", *picture);
                    still.from = picture.get();
                }
                still.drawn = true;
                if (still.texture) {
                    const auto [uv0, uv1] = app::cover_uv(tile_w / picture_h, static_cast<float>(picture->width) /
                                                                             static_cast<float>(picture->height));
                    draw->AddImageRounded(reinterpret_cast<ImTextureID>(still.texture->id), at, pic_end, uv0, uv1,
                                          IM_COL32_WHITE, 4);
                }
            }
            // The name band along the picture's bottom.
            draw->AddRectFilled({at.x, pic_end.y - 16}, pic_end, IM_COL32(0, 0, 0, 170));
            // 88 is the tile's 96 less a margin of 4 on each side.
            const std::string name = app::elide_to_width(tile.name, 88, measure);
            draw->AddText(small, 11, {at.x + 4, pic_end.y - 8 - 5.5f}, IM_COL32_WHITE, name.c_str());
            // The chosen outline wins over the amber of an empty place, and amber over hover. Each
            // rectangle is inset by half its line thickness, such as 1.5 for 3, so the stroke
            // stays inside the picture.
            if (view.chosen == i)
                draw->AddRect({at.x + 1.5f, at.y + 1.5f}, {pic_end.x - 1.5f, pic_end.y - 1.5f}, IM_COL32(90, 170, 255, 255),
                              4, 0, 3);
            else if (tile.empty)
                draw->AddRect({at.x + 1, at.y + 1}, {pic_end.x - 1, pic_end.y - 1}, amber_u32, 4, 0, 2);
            else if (hovered)
                draw->AddRect({at.x + 1, at.y + 1}, {pic_end.x - 1, pic_end.y - 1}, IM_COL32(150, 150, 150, 255), 4, 0, 2);
            else
                draw->AddRect({at.x + 0.5f, at.y + 0.5f}, {pic_end.x - 0.5f, pic_end.y - 0.5f}, IM_COL32(70, 70, 70, 255), 4);
            draw->AddText(small, 11, {at.x + 2, pic_end.y + 2}, tile.empty ? amber_u32 : IM_COL32(110, 200, 110, 255),
                          status);
            ImGui::PopID();
        }
        ImGui::EndChild();
    }
    // Textures of inputs no tile shows any more are given back.
    for (auto it = feeds.tile_stills.begin(); it != feeds.tile_stills.end();) {
        // Only a kept entry advances the iterator, since `erase` already returns the next one. The
        // texture is given back first because its slot lives in the entry being erased.
        if (it->second.drawn) {
            ++it;
            continue;
        }
        hooks_->drop_still(it->second.texture);
        it = feeds.tile_stills.erase(it);
    }

    if (!view.chosen) {
        app::ui::text(view.guidance);
        app::ui::separator(6);
        return;
    }
    const auto& tile = view.tiles[*view.chosen];
    const ImVec4 colour = tile.empty ? picker_amber : picker_green;
    app::paint_icon(tile.empty ? app::IconKind::Warning : app::IconKind::Check, colour, 12);
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextWrapped("%s", view.hint.c_str());
    app::ui::record_drawn_item({.kind = "text", .label = view.hint});
    ImGui::PopStyleColor();
    bool first = true;
    for (const auto& button : view.buttons) {
        if (!first) {
            // Wraps the buttons by hand. This must run before the next button is made, while the
            // last item is still the previous one. If that ended at x 180 and the next label is 70
            // wide, 180 + 70 + 24 = 274 has to lie left of the content's edge to share the line.
            const float next = ImGui::GetItemRectMax().x + ImGui::CalcTextSize(button.label.c_str()).x + 24;
            if (next < ImGui::GetWindowPos().x + ImGui::GetContentRegionMax().x) ImGui::SameLine();
        }
        first = false;
        if (app::ui::button(button.label, true, button.hover.c_str())) hooks_->assign_guest_to_shot(tile.shot, button.stream_id);
    }
    app::ui::separator(6);
}
