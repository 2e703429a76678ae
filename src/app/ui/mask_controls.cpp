/*
 * Paints a picture cut to a mask shape, with its border, and draws the rows that edit the shape,
 * its fit and the crop. The painter takes its geometry from mask_outline and mask_border_outline,
 * and fills the picture rectangle through cover_window, so the image is cut and not stretched. The
 * rows write straight into the caller's values. The crop section draws the side fields first and
 * then judges the result with crop_shape_note, so the note follows an edit in the same frame.
 */
#include "app/ui/mask_controls.h"

#include "app/ui/crop_editor.h"
#include "app/ui/picture_texts.h"
#include "app/ui/value_widgets.h"
#include "base/saturating.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace app::ui {
namespace txt = app::texts::picture;

namespace {

const ImU32 dark_fill = IM_COL32(48, 48, 48, 255);
const ImU32 label_grey = IM_COL32(150, 150, 150, 255);
// Indexed by the MaskShape value and cast back from the chosen index, so the order here must match
// the enum's; a reordering would select the wrong shape.
const std::vector<std::string> shape_names{"None", "Rounded", "Pill", "Ellipse", "Circle", "Heart"};

void centred_label(ImDrawList* draw, ImVec2 centre, const std::string& label) {
    ImFont* font = fonts::font(fonts::TextStyle::Body);
    const ImVec2 size = font->CalcTextSizeA(13.0f, FLT_MAX, 0, label.c_str());
    draw->AddText(font, 13.0f, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2), label_grey, label.c_str());
}

// Stops at UINT32_MAX instead of wrapping: a plain sum of UINT32_MAX and 1 would be 0 and pass for
// no crop.
std::uint32_t saturating_sum(std::uint32_t a, std::uint32_t b) {
    return b > UINT32_MAX - a ? UINT32_MAX : a + b;
}

}  // namespace

// Keeps the full texture on one axis and a centred part on the other. A 100 × 100 rectangle with a
// 200 × 100 texture has a = 1 and b = 2, so u runs from 0.25 to 0.75 and v from 0 to 1.
CoverWindow cover_window(float rect_w, float rect_h, float tex_w, float tex_h) {
    // Written as !(x > 0) so that a NaN is turned away along with zero and negative sizes; the
    // result is then the whole texture.
    if (!(rect_w > 0) || !(rect_h > 0) || !(tex_w > 0) || !(tex_h > 0)) return {};
    const float a = rect_w / rect_h, b = tex_w / tex_h;
    if (a < b) return {(1 - a / b) / 2, 0, (1 + a / b) / 2, 1};
    return {0, (1 - b / a) / 2, 1, (1 + b / a) / 2};
}

void paint_mask_outline(ImDrawList* draw, const EdgeRect& clip, const EdgeRect& picture,
                        const std::optional<PictureTexture>& texture, const std::string& label, show::MaskShape shape,
                        const show::MaskFit& fit) {
    const bool textured = texture && texture->id;
    const CoverWindow uv = textured ? cover_window(picture.width(), picture.height(), static_cast<float>(texture->width),
                                                   static_cast<float>(texture->height))
                                    : CoverWindow{};
    draw->PushClipRect(ImVec2(clip.left, clip.top), ImVec2(clip.right, clip.bottom), true);
    if (shape == show::MaskShape::None) {
        const ImVec2 min(picture.left, picture.top), max(picture.right, picture.bottom);
        if (textured) {
            draw->AddImage(texture->id, min, max, ImVec2(uv.u0, uv.v0), ImVec2(uv.u1, uv.v1));
        } else {
            draw->AddRectFilled(min, max, dark_fill);
            centred_label(draw, ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2), label);
        }
    } else {
        const auto outline = mask_outline(shape, fit, picture);
        // The same centre mask_outline places its points round, with the same fallback to 0 for an
        // offset that is not finite. The two must stay equal, or the fan's hub drifts away from
        // the shape.
        const ImVec2 centre(picture.left + picture.width() / 2 + (std::isfinite(fit.x) ? fit.x : 0) * picture.width(),
                            picture.top + picture.height() / 2 + (std::isfinite(fit.y) ? fit.y : 0) * picture.height());
        // A fan round the shape's centre, with texture coordinates in the same cover window.
        auto uv_at = [&](ImVec2 p) {
            const float sx = picture.width() > 0 ? (p.x - picture.left) / picture.width() : 0;
            const float sy = picture.height() > 0 ? (p.y - picture.top) / picture.height() : 0;
            return ImVec2(uv.u0 + sx * (uv.u1 - uv.u0), uv.v0 + sy * (uv.v1 - uv.v0));
        };
        const int n = static_cast<int>(outline.points.size());
        // The texture has to be current before the vertices are reserved, as ImGui ties a draw
        // command to one texture.
        if (textured) draw->PushTextureID(texture->id);
        const ImU32 colour = textured ? IM_COL32_WHITE : dark_fill;
        // Without a texture the vertices sample the font atlas's white pixel, which leaves the
        // plain fill colour.
        const ImVec2 white_uv = draw->_Data->TexUvWhitePixel;
        // One triangle per outline point, and one vertex more than the points for the centre. The
        // writes below must fill these counts exactly.
        draw->PrimReserve(n * 3, n + 1);
        // Read after PrimReserve, which can start a new vertex offset and reset the index.
        const auto base = static_cast<ImDrawIdx>(draw->_VtxCurrentIdx);
        draw->PrimWriteVtx(centre, textured ? uv_at(centre) : white_uv, colour);
        for (const auto& p : outline.points)
            draw->PrimWriteVtx(ImVec2(p.x, p.y), textured ? uv_at(ImVec2(p.x, p.y)) : white_uv, colour);
        for (int i = 0; i < n; ++i) {
            draw->PrimWriteIdx(base);
            draw->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
            draw->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % n));
        }
        if (textured) draw->PopTextureID();
        if (!textured) centred_label(draw, centre, label);
    }
    // Drawn last, over the picture. The line's points already lie about half its width inside the
    // shape, so the stroke runs along the inner side of the edge.
    if (auto border = mask_border_outline(shape, fit, picture)) {
        std::vector<ImVec2> points;
        points.reserve(border->points.size());
        for (const auto& p : border->points) points.emplace_back(p.x, p.y);
        const auto& c = fit.stroke_color;
        draw->AddPolyline(points.data(), static_cast<int>(points.size()), IM_COL32(c[0], c[1], c[2], 255),
                          ImDrawFlags_Closed, border->width);
    }
    draw->PopClipRect();
}

void mask_shape_row(const std::string& id, show::MaskShape& shape) {
    label(txt::mask, txt::mask_hover);
    same_line();
    int index = static_cast<int>(shape);
    if (combo("##" + id, shape_names[static_cast<std::size_t>(index)], shape_names, index, 88))
        shape = static_cast<show::MaskShape>(index);
}

// Rounds to whole thousandths first: 0.0234 gives 23.4, then 23, then 2.3.
float border_percent(float stroke) { return static_cast<float>(saturating::round<int>(stroke * 1000.0f)) / 10.0f; }

void mask_controls(show::MaskShape& shape, show::MaskFit& fit) {
    mask_shape_row("shot_mask", shape);
    if (shape == show::MaskShape::None) return;
    // Each slider its own width: at the default width two of them run past a narrow panel's edge.
    constexpr float slider_width = 110;
    same_line();
    ImGui::SetNextItemWidth(slider_width);
    percent_slider("Size", txt::mask_size_hover, fit.size, 0.05f, 1.0f);

    ImGui::SetNextItemWidth(slider_width);
    percent_slider("X", txt::mask_x_hover, fit.x, -0.5f, 0.5f);
    same_line();
    ImGui::SetNextItemWidth(slider_width);
    percent_slider("Y", txt::mask_y_hover, fit.y, -0.5f, 0.5f);
    if (shape != show::MaskShape::Circle) {
        same_line();
        drag_float("##mask_rotation", fit.rotation, 0.5f, -180.0f, 180.0f, "Rotate %.0f°", txt::mask_rotate_hover, 110);
    }

    if (shape == show::MaskShape::Rounded) {
        percent_slider("Corner", txt::mask_corner_hover, fit.corner, 0.0f, 1.0f);
        same_line();
    }
    float border = border_percent(fit.stroke);
    // The stroke is written only when the field changes, so rounding for display does not alter a
    // stored 0.0234. An entry of 12.5 stores 0.125; the cap of 0.2 is also the most
    // mask_border_outline uses.
    if (drag_float("##mask_border", border, 0.1f, 0.0f, 20.0f, "Border %.1f%%", txt::mask_border_hover, 110))
        fit.stroke = std::isnan(border) ? 0.0f : std::clamp(border / 100.0f, 0.0f, 0.2f);
    same_line(ImGui::GetStyle().ItemSpacing.x * 0.75f);
    color_button("##mask_border_color", fit.stroke_color, txt::border_color_hover);
}

void stage_mask_rows(show::MaskShape& shape, show::MaskFit& fit) {
    ImGui::PushID("stage_mask");
    constexpr float slider_width = 110;
    mask_shape_row("stage_mask", shape);
    same_line();
    ImGui::SetNextItemWidth(slider_width);
    percent_slider("Size", txt::mask_size_hover, fit.size, 0.05f, 1.0f);
    if (shape != show::MaskShape::None) {
        ImGui::SetNextItemWidth(slider_width);
        percent_slider("X", txt::mask_x_hover, fit.x, -0.5f, 0.5f);
        same_line();
        ImGui::SetNextItemWidth(slider_width);
        percent_slider("Y", txt::mask_y_hover, fit.y, -0.5f, 0.5f);
        ImGui::SetNextItemWidth(slider_width);
        percent_slider("Corner", txt::mask_corner_hover, fit.corner, 0.0f, 1.0f);
        if (shape != show::MaskShape::Circle) {
            same_line();
            drag_float("##stage_mask_rotation", fit.rotation, 0.5f, -180.0f, 180.0f, "Rotate %.0f°",
                       txt::mask_rotate_hover, slider_width);
        }
    }
    ImGui::PopID();
}

void crop_side_grid(const std::string& id, show::Crop& crop) {
    ImGui::PushID(id.c_str());
    const std::array<std::pair<const char*, std::uint32_t*>, 4> sides{
        {{"Left", &crop.left}, {"Right", &crop.right}, {"Top", &crop.top}, {"Bottom", &crop.bottom}}};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (i % 2 == 1) same_line();
        label(sides[i].first);
        same_line();
        drag_pixels(std::string("##") + sides[i].first, *sides[i].second, 0.25f, nullptr, 80);
    }
    ImGui::PopID();
}

// Compares width over height of what is kept with the frame's. A 1920 × 1080 source cropped by 240
// left and right keeps 1440 × 1080, which is 1.33 against 1.78 for a 16:9 frame, so the note tells
// of bars at the sides.
std::optional<std::string> crop_shape_note(const show::Crop& crop, const CropContext& context) {
    const auto& source = context.source;
    if (!(context.frame_w > 0) || !(context.frame_h > 0)) return std::nullopt;
    const std::uint32_t across = saturating_sum(crop.left, crop.right);
    const std::uint32_t down = saturating_sum(crop.top, crop.bottom);
    // Ensures that both subtractions below stay above zero, so nothing wraps and kept_h can be
    // divided by.
    if (!(across < source.width) || !(down < source.height)) return std::nullopt;
    const std::uint32_t kept_w = source.width - across, kept_h = source.height - down;
    const float kept = static_cast<float>(kept_w) / static_cast<float>(kept_h);
    const float frame = context.frame_w / context.frame_h;
    // Up to 2% of the frame's ratio is tolerated; for 1.78 that is about 0.036.
    if (!(std::abs(kept - frame) > 0.02f * frame)) return std::nullopt;
    return fmt::format(txt::keeps_not_frame_shape, kept_w, kept_h,
                       kept > frame ? txt::bars_top_and_bottom : txt::bars_at_sides);
}

void crop_section(const std::string& id, show::Crop& crop, const std::optional<CropContext>& context, bool is_color) {
    if (!section(crop_is_empty(crop) ? txt::crop : txt::crop_on, id)) return;
    crop_side_grid(id + "_grid", crop);
    // A colour gets its own note and a clear button, and returns before the shape check, so the
    // context goes unused.
    if (is_color) {
        ImGui::PushTextWrapPos(0);
        text(txt::color_crop_note, colors::mocha::peach);
        ImGui::PopTextWrapPos();
        if (button(txt::clear_crop, true, txt::color_clear_crop_hover)) crop = {};
        return;
    }
    if (!context) return;
    if (auto note = crop_shape_note(crop, *context)) {
        ImGui::PushTextWrapPos(0);
        text(*note, colors::mocha::peach);
        ImGui::PopTextWrapPos();
        crop_fit_row(crop, context->source, context->frame_w, context->frame_h);
    }
}

}  // namespace app::ui
