/*
 * Draws the crop editor and its neighbours with ImGui and turns pointer movement into pixel crops.
 * Each frame, picture_fit_panel runs the fill row, then crop_editor, then the result preview, and
 * all of them work on the one PrepareState, which is edited in place. crop_editor fits the picture
 * into the room it has, derives a screen-to-source scale, and passes drags in source pixels to the
 * functions of crop_editor_model, which return a new crop. The button functions change nothing in
 * the state and only report what was pressed. The fit row at the end works on a bare crop and
 * needs no PrepareState.
 */
#include "app/ui/crop_editor.h"

#include "app/ui/picture_texts.h"
#include "app/ui/result_preview.h"
#include "app/ui/value_widgets.h"
#include "media/picture_aspect.h"
#include "show_records/crop_fit.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace txt = app::texts::picture;

namespace {

const ImU32 darkened = IM_COL32(0, 0, 0, 150);
const ImU32 placeholder_fill = IM_COL32(48, 48, 48, 255);

// A drag of this frame on an invisible area: the pointer's movement while it is held there.
struct AreaDrag {
    bool active = false;
    bool hovered = false;
    // Stays zero unless the area is active, so a mere hover moves nothing.
    ImVec2 delta{0, 0};
};

AreaDrag drag_area(const char* id, ImVec2 min, ImVec2 size) {
    ImGui::SetCursorScreenPos(min);
    // ImGui asserts on an invisible button of zero size, and a kept region one source pixel wide
    // can be less than a point on screen, hence the minimum of 1.
    ImGui::InvisibleButton(id, ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
    AreaDrag out;
    out.active = ImGui::IsItemActive();
    out.hovered = ImGui::IsItemHovered();
    if (out.active) out.delta = ImGui::GetIO().MouseDelta;
    return out;
}

void draw_picture(ImDrawList* draw, const PrepareState& state, ImVec2 min, ImVec2 max) {
    if (state.texture && state.texture->id) draw->AddImage(state.texture->id, min, max);
    else draw->AddRectFilled(min, max, placeholder_fill);
}

}  // namespace

// Maps the crop to the screen with the same formula as kept_min and kept_max in crop_editor, so
// the two have to change together. With the picture at x 100, 340 wide, a scale of 0.085, 400
// pixels cut on the left and 200 on the right, the edges are 100 + 34 = 134 and 440 - 17 = 423,
// and "body" starts halfway at 278.5.
std::optional<std::pair<float, float>> crop_drag_point(const CropEditorView& view, const show::Crop& crop,
                                                       std::string_view handle) {
    const float left = view.x + crop.left * view.scale_x, right = view.x + view.w - crop.right * view.scale_x;
    const float top = view.y + crop.top * view.scale_y, bottom = view.y + view.h - crop.bottom * view.scale_y;
    if (handle == "body") return std::pair{(left + right) / 2, (top + bottom) / 2};
    const auto corner = crop_corner_from_id(handle);
    if (!corner) return std::nullopt;
    const bool on_left = *corner == CropCorner::LeftTop || *corner == CropCorner::LeftBottom;
    const bool on_top = *corner == CropCorner::LeftTop || *corner == CropCorner::RightTop;
    return std::pair{on_left ? left : right, on_top ? top : bottom};
}

std::optional<std::string> shape_warning(SourceSize source, float frame_w, float frame_h) {
    if (!source.known()) return std::nullopt;
    auto fit = media::picture_fit_text(source.width, source.height, frame_w, frame_h);
    if (!fit || fit->fills) return std::nullopt;
    return std::move(fit->text);
}

void picture_fit_panel(PrepareState& state, float frame_w, float frame_h, CropEditorView* view) {
    // The media file's rename row belongs to the media library, which draws it above this panel.
    if (auto warning = shape_warning(state.source_size, frame_w, frame_h)) {
        ImGui::PushTextWrapPos(0);
        text(*warning, colors::mocha::peach);
        ImGui::PopTextWrapPos();
    }
    separator(6);
    fill_mode_row(state.fill);
    ImGui::Dummy(ImVec2(0, 10));
    // The group makes the whole editor one item, so that SameLine puts the preview beside all of
    // it and not beside its last row.
    ImGui::BeginGroup();
    // Runs before the preview input is filled, so the preview shows the crop as this frame's drags
    // left it.
    const CropEditorView drawn = crop_editor(state, frame_w, frame_h);
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::Dummy(ImVec2(10, 0));
    ImGui::SameLine();
    ImGui::BeginGroup();
    ResultPreviewInput preview;
    if (state.texture) preview.texture = state.texture->id;
    preview.source_w = state.source_size.width;
    preview.source_h = state.source_size.height;
    preview.crop = state.crop;
    preview.fill = state.fill;
    result_preview(preview, frame_w, frame_h);
    ImGui::EndGroup();
    ImGui::Dummy(ImVec2(0, 10));
    if (view) *view = drawn;
}

void fill_mode_row(show::FillMode& fill) {
    label(txt::fill, txt::fill_hover);
    same_line();
    // Read once before the choices, so the three buttons of a frame agree on what is selected even
    // when one of them has just replaced the fill.
    const auto index = fill.value.index();
    if (choice(txt::crop_to_fill, index == 0, txt::crop_to_fill_hover)) fill = show::FillMode::None{};
    same_line();
    // Solid Color starts black, also when it was chosen already.
    if (choice(txt::solid_color, index == 1, txt::solid_color_hover)) fill = show::FillMode::SolidColor{};
    same_line();
    if (choice(txt::blurred_copy, index == 2, txt::blurred_copy_hover)) fill = show::FillMode::BlurredCopy{};
    // Looks at the fill again instead of using index, so the colour button appears in the same
    // frame in which Solid Color is chosen.
    if (auto* solid = std::get_if<show::FillMode::SolidColor>(&fill.value)) {
        same_line();
        color_button("##fill_color", solid->color);
    }
}

CropEditorView crop_editor(PrepareState& state, float frame_w, float frame_h) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float w0 = std::min(avail.x, 340.0f);
    // Keeps 180 points of the height for the rows around the picture, but never goes below 120.
    const float h0 = std::max(avail.y - 180.0f, 120.0f);
    const SourceSize source = state.source_size;
    float tw = static_cast<float>(source.width), th = static_cast<float>(source.height);
    // The texture's own size, when there is one, decides the drawn shape. The scales further down
    // still divide by the source size, so a reduced texture gives full source pixels: a 2000 ×
    // 1000 texture of a 4000 × 2000 source drawn 340 wide has a scale of 340 / 4000 = 0.085.
    if (state.texture && state.texture->width > 0 && state.texture->height > 0)
        tw = static_cast<float>(state.texture->width), th = static_cast<float>(state.texture->height);
    // The size of the placeholder when neither the source nor a texture gives one.
    float pw = w0, ph = 120.0f;
    if (tw > 0 && th > 0) {
        const float across = w0 / tw, down = h0 / th;
        // The cap of 1 keeps a small picture at its own size instead of enlarging it. The NaN test
        // is needed because std::min would hand back a NaN first argument.
        const float m = std::min(std::isnan(across) ? down : std::min(across, down), 1.0f);
        pw = tw * m, ph = th * m;
    }
    // Line the picture up with the result preview beside it.
    const float preview_h = std::min(std::min(std::max(avail.x - w0, 0.0f), 320.0f) /
                                         std::max(frame_w / std::max(frame_h, 1.0f), 0.0001f),
                                     220.0f);
    // Half the difference of the two columns' heights. A preview of 180 and a picture of 100 give
    // (198 - 184) / 2 = 7 points, and a taller picture gives no gap.
    ImGui::Dummy(ImVec2(0, std::max(0.0f, (preview_h + 18.0f - (84.0f + ph)) / 2)));

    const ImVec2 r_min = ImGui::GetCursorScreenPos();
    const ImVec2 r_max(r_min.x + pw, r_min.y + ph);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw_picture(draw, state, r_min, r_max);

    // The scales stay 0 while the source size is unknown, so nothing may divide by them outside
    // the block below.
    CropEditorView view{r_min.x, r_min.y, pw, ph, 0, 0, source.known()};
    if (source.known()) {
        view.scale_x = pw / static_cast<float>(source.width);
        view.scale_y = ph / static_cast<float>(source.height);
        show::Crop& crop = state.crop;
        // Both lambdas read the crop by reference: called before the drags they place the pointer
        // areas, called again afterwards they give the edges to paint.
        auto kept_min = [&] {
            return ImVec2(r_min.x + crop.left * view.scale_x, r_min.y + crop.top * view.scale_y);
        };
        auto kept_max = [&] {
            return ImVec2(r_max.x - crop.right * view.scale_x, r_max.y - crop.bottom * view.scale_y);
        };
        const ImVec2 k_min = kept_min(), k_max = kept_max();
        // The handles take the pointer before the region under them.
        const ImVec2 corners[4] = {k_min, {k_max.x, k_min.y}, {k_min.x, k_max.y}, k_max};
        const AspectLock lock{state.keep_aspect, state.aspect};
        bool grab = false;
        for (int i = 0; i < 4; ++i) {
            const auto corner = static_cast<CropCorner>(i);
            ImGui::PushID("crop_handle");
            // The area is 12.5 points square around the corner, a little larger than the painted
            // dot of radius 5, so it is easier to hit.
            const auto drag = drag_area(std::string(crop_corner_id(corner)).c_str(),
                                        ImVec2(corners[i].x - 6.25f, corners[i].y - 6.25f), ImVec2(12.5f, 12.5f));
            ImGui::PopID();
            grab |= drag.hovered || drag.active;
            // Dividing by the scale turns points into source pixels: at 0.085, a movement of 17
            // points is 200 pixels.
            if (drag.active && (drag.delta.x != 0 || drag.delta.y != 0))
                crop = drag_crop_corner(crop, corner, drag.delta.x / view.scale_x, drag.delta.y / view.scale_y, source,
                                        lock);
        }
        const auto body = drag_area("crop_body", k_min, ImVec2(k_max.x - k_min.x, k_max.y - k_min.y));
        if (body.active && (body.delta.x != 0 || body.delta.y != 0))
            crop = drag_crop_region(crop, body.delta.x / view.scale_x, body.delta.y / view.scale_y, source);
        if (grab || body.hovered || body.active) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

        // Painted after this frame's drags, so the picture follows the pointer at once.
        const ImVec2 a = kept_min(), b = kept_max();
        // The top and bottom bands span the full width and the side bands only fill the height
        // between them. Overlapping bands would darken the corners twice, as the colour is
        // translucent.
        draw->AddRectFilled(r_min, ImVec2(r_max.x, a.y), darkened);
        draw->AddRectFilled(ImVec2(r_min.x, b.y), r_max, darkened);
        draw->AddRectFilled(ImVec2(r_min.x, a.y), ImVec2(a.x, b.y), darkened);
        draw->AddRectFilled(ImVec2(b.x, a.y), ImVec2(r_max.x, b.y), darkened);
        draw->AddRect(a, b, IM_COL32_WHITE, 0, 0, 2.0f);
        for (const ImVec2 c : {a, ImVec2(b.x, a.y), ImVec2(a.x, b.y), b}) {
            draw->AddCircleFilled(c, 5.0f, IM_COL32_WHITE);
            draw->AddCircle(c, 5.0f, IM_COL32_BLACK, 0, 1.0f);
        }
    }
    // The pointer areas moved the layout cursor, so it is put back under the picture before the
    // rows that follow.
    ImGui::SetCursorScreenPos(ImVec2(r_min.x, r_max.y));
    ImGui::Dummy(ImVec2(pw, 4));
    reset_crop_row(state.crop, source);
    checkbox(txt::keep_aspect, state.keep_aspect, fmt::format(txt::keep_aspect_hover, state.aspect).c_str());
    // Comes after the checkbox, so a changed Keep aspect already applies to this frame's zoom,
    // while the corner drags above used the earlier setting.
    if (source.known()) crop_zoom_row(state.crop, source, {state.keep_aspect, state.aspect});
    return view;
}

void reset_crop_row(show::Crop& crop, SourceSize source) {
    const bool cropped = !crop_is_empty(crop);
    const std::string hover = cropped ? fmt::format(txt::reset_crop_hover, crop.left, crop.right, crop.top,
                                                    crop.bottom, source.width, source.height)
                                      : txt::nothing_cropped;
    if (button(txt::reset_crop, cropped, hover.c_str())) crop = {};
}

void crop_zoom_row(show::Crop& crop, SourceSize source, const AspectLock& lock) {
    label(txt::zoom);
    same_line();
    const auto range = crop_zoom_range(source);
    // The slider works on this copy, and the crop is recalculated only when the slider reports a
    // change. Merely drawing the row never rounds or limits the crop.
    float kept = kept_width(crop, source);
    if (slider_float("##crop_zoom", kept, range.min, range.max, "%.0f", txt::zoom_hover, 240))
        crop = zoom_crop(crop, kept, source, lock);
}

// The flag picks only the wording of the first button. The request is built from the same path,
// crop and fill either way.
PrepareAnswers prepare_buttons(bool picture_file, const PrepareState& state) {
    PrepareAnswers answers;
    const char* label_text = picture_file ? txt::save_prepared : txt::apply_crop;
    const char* hover = picture_file ? txt::save_prepared_hover : txt::apply_crop_hover;
    if (button(label_text, true, hover)) answers.request = PrepareRequest{state.source_path, state.crop, state.fill};
    same_line();
    if (button(txt::crop_instead, true, txt::crop_instead_hover)) answers.crop_instead = true;
    same_line();
    if (button(txt::cancel)) answers.cancel = true;
    return answers;
}

PrepareAnswers prepare_button_bar(bool picture_file, const PrepareState& state) {
    ImGui::Dummy(ImVec2(0, 4));
    auto answers = prepare_buttons(picture_file, state);
    ImGui::Dummy(ImVec2(0, 4));
    return answers;
}

show::Crop crop_to_frame_shape(const show::Crop& crop, SourceSize source, float frame_w, float frame_h) {
    const auto fraction = show::CropFraction::from_pixels(crop, source.width, source.height);
    if (!fraction) return crop;
    // The lower bound of 1 prevents a division by zero for a frame without height.
    const float aspect = frame_w / std::max(frame_h, 1.0f);
    // The fit is done in fractions of the source and rounded back to pixels at the end.
    return show::fit_aspect(*fraction, source.width, source.height, aspect).to_pixels(source.width, source.height);
}

void crop_fit_row(show::Crop& crop, SourceSize source, float frame_w, float frame_h) {
    if (button(txt::crop_to_frame, true, txt::crop_to_frame_hover))
        crop = crop_to_frame_shape(crop, source, frame_w, frame_h);
    same_line();
    if (button(txt::clear_crop, true, txt::clear_crop_hover)) crop = {};
}

}  // namespace app::ui
