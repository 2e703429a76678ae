/*
 * Draws a small picture of a stage look, with an optional row of banner pictures under it.
 * Geometry comes as fractions of the canvas and is scaled to the preview's rectangle, so the same
 * drawing serves the wide and the tall shape. Layers go from back to front: the main person, the
 * box, the name bands, the frame, the hint. Drags and picked banners go back to the caller through
 * the report.
 */
#include "app/guests/stage_look_preview.h"

#include "app/ui/layout_diagram.h"
#include "app/ui/mask_controls.h"
#include "app/ui/picture_widgets.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "guests/stage.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

ImVec2 at_fraction(ImVec2 a, float w, float h, float fx, float fy) { return ImVec2(a.x + fx * w, a.y + fy * h); }

void words_centred_at(ImDrawList* draw, float cx, float cy, const std::string& text, float size, ImU32 colour,
                      bool top_aligned = false) {
    // Measured without wrapping, at the size it is drawn in, so half the extent centres it.
    const ImVec2 s = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    draw->AddText(ImGui::GetFont(), size, ImVec2(cx - s.x / 2, top_aligned ? cy : cy - s.y / 2), colour, text.c_str());
}

std::optional<PictureTexture> as_picture(const std::optional<StillTexture>& still) {
    // A still whose texture id is empty counts as no picture, which leaves the placeholder to be
    // drawn.
    if (!still || !still->id) return std::nullopt;
    return PictureTexture{still->id, still->width, still->height};
}

std::string host_band_text(const settings::LiveStage& stage) {
    // A name of only white space counts as empty and shows as "Host".
    const auto trimmed = unicode_text::trim(stage.host_name);
    return trimmed.empty() ? std::string("Host") : std::string(trimmed);
}

}  // namespace

std::pair<float, float> banner_tile_size(float width, float item_spacing) {
    // Two tiles, the gap between them and 14 to spare fill the width: 400 with a gap of 8 gives
    // 189 wide and 38 high. Narrow widths stop at 1 wide and 18 high.
    const float w = std::max(std::floor((width - item_spacing - 14) * 0.5f), 1.0f);
    return {w, std::max(std::round(w / 5), 18.0f)};
}

// picked is written only when a tile other than the chosen one is clicked; otherwise it keeps the
// value it came with.
void banner_tiles(const std::vector<BannerPictureEntry>& pictures, const std::optional<std::string>& chosen,
                  float tile_w, float tile_h, std::optional<std::string>& picked) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& entry = pictures[i];
        if (i) ImGui::SameLine();
        // The index keeps the ids apart when two pictures share a display name.
        ImGui::PushID(static_cast<int>(i));
        const bool is_chosen = chosen && *chosen == entry.path;
        const bool pressed =
            ui::picture_tile_button(as_picture(entry.thumbnail), is_chosen, entry.display_name, tile_w, tile_h);
        ui::record_drawn_item({"tile", entry.display_name, true, entry.path, {}, is_chosen});
        const bool clicked = pressed || ui::recorded_press(entry.display_name);
        if (clicked && !is_chosen) picked = entry.path;
        ImGui::PopID();
    }
}

void stage_look_preview(const StageLookPreviewInputs& in, StageLookPreviewReport& report) {
    if (!in.stage) return;
    // 1. The area, capped at the preview's width, senses clicks and drags.
    const float width = std::max(std::min(in.width, ImGui::GetContentRegionAvail().x), 1.0f);
    const float height = std::max(in.height, 1.0f);
    const ImVec2 a = ImGui::GetCursorScreenPos();
    const ImVec2 b(a.x + width, a.y + height);
    // Each shape has its own id, so both previews can stand in one window.
    ImGui::InvisibleButton(in.portrait ? "stage_preview_tall" : "stage_preview", ImVec2(width, height));
    // 2. Dragging the box or its corners.
    if (in.pointer && in.pointer(a.x, a.y, width, height)) report.changed = true;
    // 3. The stage geometry of a copy of the look, at the canvas's size.
    const settings::LiveStage stage = *in.stage;
    // A canvas without a size falls back to 1920 × 1080, which keeps the layout from getting a
    // zero or negative side.
    const float cw = in.canvas_w > 0 ? static_cast<float>(in.canvas_w) : 1920.0f;
    const float ch = in.canvas_h > 0 ? static_cast<float>(in.canvas_h) : 1080.0f;
    // Laid out after the pointer has run, so a drag that alters the look already shows in this
    // frame.
    const auto geometry = in.portrait ? guests::portrait_stage(stage, cw, ch) : guests::stage_layout(stage, cw, ch);

    const std::string guest_text = in.guest_name ? *in.guest_name : std::string("Guest");
    const std::string host_text = host_band_text(stage);
    const std::string main_label = in.guest_main ? "Guest" : "Host";
    const std::string boxed_label = in.guest_main ? "Host" : "Guest";

    auto* draw = ImGui::GetWindowDrawList();
    // Keeps the box, bands and words inside the preview even when their rectangles reach past its
    // edge.
    draw->PushClipRect(a, b, true);
    // 4, 5. The backdrop and the person who fills the picture, cut to cover it.
    draw->AddRectFilled(a, b, IM_COL32(24, 24, 24, 255));
    if (in.main_picture && in.main_picture->id) {
        // The picture keeps its proportions and loses what overhangs, so only part of the texture
        // is mapped onto the area.
        const auto uv = ui::cover_window(width, height, static_cast<float>(in.main_picture->width),
                                         static_cast<float>(in.main_picture->height));
        draw->AddImage(in.main_picture->id, a, b, ImVec2(uv.u0, uv.v0), ImVec2(uv.u1, uv.v1));
    } else {
        draw->AddRectFilled(a, b, IM_COL32(48, 48, 48, 255));
        words_centred_at(draw, (a.x + b.x) / 2, (a.y + b.y) / 2, main_label, 13, IM_COL32(150, 150, 150, 255));
    }
    if (in.caption) draw->AddText(ImGui::GetFont(), 11, ImVec2(a.x + 6, a.y + 5), IM_COL32(170, 170, 170, 255), in.caption);
    // 6. The other person in the box, cut to the look's mask.
    const auto& pip = geometry.pip;
    // Fractions become screen points: at a width of 400, a box starting at 0.7 begins 280 right of
    // the preview's left edge.
    const ImVec2 box_a = at_fraction(a, width, height, pip.x, pip.y);
    const ImVec2 box_b = at_fraction(a, width, height, pip.x + pip.w, pip.y + pip.h);
    ui::paint_mask_outline(draw, {a.x, a.y, b.x, b.y}, {box_a.x, box_a.y, box_b.x, box_b.y}, as_picture(in.boxed_picture),
                           boxed_label, stage.pip_mask, stage.pip_mask_fit);
    // 7. The name bands the look shows: the lower third of the one who fills the picture, the
    // band across the box of the other.
    auto band = [&](const show::NormRect& r, const std::string& text) {
        const ImVec2 ba = at_fraction(a, width, height, r.x, r.y);
        const ImVec2 bb = at_fraction(a, width, height, r.x + r.w, r.y + r.h);
        // The band's texture is asked for in whole pixels at the size drawn, and at least 1 × 1: a
        // band half as wide as a 400 preview asks for 200.
        const auto w = static_cast<std::uint32_t>(std::max(1.0f, std::round(bb.x - ba.x)));
        const auto h = static_cast<std::uint32_t>(std::max(1.0f, std::round(bb.y - ba.y)));
        ui::record_item({"band", text, true, {}, fmt::format("{}x{}", w, h)});
        // The band is recorded even when there is no callback or it gives no texture; then nothing
        // is painted for it.
        if (in.band)
            if (auto texture = in.band(text, w, h); texture && texture->id) draw->AddImage(texture->id, ba, bb);
    };
    // Each name's switch belongs to the person, not the place, so the two swap when the guest
    // fills the picture.
    const bool main_band_on = in.guest_main ? stage.guest_name_on : stage.host_name_on;
    const bool boxed_band_on = in.guest_main ? stage.host_name_on : stage.guest_name_on;
    if (main_band_on) band(geometry.band, in.guest_main ? guest_text : host_text);
    if (boxed_band_on) band(geometry.pip_band, in.guest_main ? host_text : guest_text);
    // 8. The box's frame.
    paint_box_frame(draw, box_a, box_b, box_a, box_b, in.box_frame_mode);
    // Only the main band gets the highlight, and not while its name is switched off.
    if (in.band_picked && main_band_on)
        draw->AddRect(at_fraction(a, width, height, geometry.band.x, geometry.band.y),
                      at_fraction(a, width, height, geometry.band.x + geometry.band.w, geometry.band.y + geometry.band.h),
                      IM_COL32(249, 226, 175, 255), 0, 0, 2);
    // 9. With no guest in view, what the grey boxes are.
    if (!in.guest_name && !in.portrait) {
        const char* hint = in.build_mode ? stage_hint_build : stage_hint_show;
        ui::record_item({"text", hint});
        words_centred_at(draw, (a.x + b.x) / 2, a.y + 8, hint, 12, IM_COL32(200, 200, 200, 255), true);
    }
    // Popped before the returns below, so the clip is undone on every path and doesn't cut the
    // banner row.
    draw->PopClipRect();

    // 10. The banner row.
    if (!in.banners) return;
    ImGui::Dummy(ImVec2(0, 6));
    const std::string heading = fmt::format("Banners in the Library · {}", in.banners->size());
    ui::label(heading, "Pictures at least four times as wide as they are tall. Click one to put it behind the names.");
    const auto [tile_w, tile_h] = banner_tile_size(width, ImGui::GetStyle().ItemSpacing.x);
    // An empty library still shows its heading, with a count of 0.
    if (in.banners->empty()) return;
    // Leaves room for the scrollbar under the tiles: 38 + 14 + 4 gives 56, and taller rows stop at
    // 64.
    const float row_h = std::min(tile_h + ImGui::GetStyle().ScrollbarSize + 4, 64.0f);
    // All banners stay on one line, and those past the width are reached by scrolling sideways.
    ImGui::BeginChild("##stage_banner_row", ImVec2(width, row_h), false, ImGuiWindowFlags_HorizontalScrollbar);
    banner_tiles(*in.banners, in.banner_chosen, tile_w, tile_h, report.banner_picked);
    ImGui::EndChild();
}

void stage_corners_row(bool enabled, float& corners, bool& changed, float slider_width) {
    ui::label("Corners:");
    ui::same_line();
    ImGui::BeginDisabled(!enabled);
    // The slider works on a copy, so the look changes only once the value has passed the checks
    // below.
    float value = corners;
    // The finite test is needed because clamping lets a NaN through unchanged.
    if (ui::slider_float("##stage_corners", value, 0, 0.5f, "%.2f", "How round the band's corners are", slider_width) &&
        enabled && std::isfinite(value)) {
        corners = std::clamp(value, 0.0f, 0.5f);
        // Only ever set here, never cleared, so a change noted earlier by the caller survives.
        changed = true;
    }
    ImGui::EndDisabled();
}

}  // namespace app
