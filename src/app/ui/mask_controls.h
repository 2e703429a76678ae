#pragma once
// A shot's shape (mask) as the editors paint it and the rows that choose and fit it, and the
// collapsible crop section that sits beside them in the shot's controls.
#include "app/ui/mask_outline.h"
#include "app/ui/picture_prepare.h"
#include "show_records/geometry.h"

#include <imgui.h>

#include <optional>
#include <string>

namespace app::ui {

// Paints the picture (or a placeholder with `label`) cut to the shape, and its border, inside
// `clip` intersected with the current clip rectangle.
void paint_mask_outline(ImDrawList* draw, const EdgeRect& clip, const EdgeRect& picture,
                        const std::optional<PictureTexture>& texture, const std::string& label, show::MaskShape shape,
                        const show::MaskFit& fit);

// The texture window that covers a rectangle of `rect_w` × `rect_h` with a texture of
// `tex_w` × `tex_h`, cut evenly on the long side (u0, v0, u1, v1).
struct CoverWindow {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
CoverWindow cover_window(float rect_w, float rect_h, float tex_w, float tex_h);

void mask_controls(show::MaskShape& shape, show::MaskFit& fit);
// The live stage's corner box: its shape and size; while a shape is on, where it sits, how far
// it turns and how round its corners are.
void stage_mask_rows(show::MaskShape& shape, show::MaskFit& fit);
// "Mask:" and the shape chooser under `id`.
void mask_shape_row(const std::string& id, show::MaskShape& shape);
// The border field's shown value: the stroke as a percentage with one decimal.
float border_percent(float stroke);

// The source and frame a shot's crop is judged against.
struct CropContext {
    SourceSize source;
    float frame_w = 0;
    float frame_h = 0;
};
void crop_section(const std::string& id, show::Crop& crop, const std::optional<CropContext>& context, bool is_color);
// "Left", "Right", "Top", "Bottom" and their whole-pixel fields, under `id`.
void crop_side_grid(const std::string& id, show::Crop& crop);
// The note under a crop that does not keep the frame's shape; none when it does, or while the
// sizes are unknown or nothing is kept.
std::optional<std::string> crop_shape_note(const show::Crop& crop, const CropContext& context);

}  // namespace app::ui
