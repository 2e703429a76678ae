/*
 * Reshapes the box and crop of the part being edited, working directly on the PipEditorState
 * handed in. Both public functions check the state's switches first and, when a condition fails,
 * return the current position with nothing changed. pip_picture_size moves from fractions to
 * canvas pixels and back, while pip_fit_crop stays in fractions throughout.
 */
#include "app/pictures/pip_editor_state.h"

#include "show_records/crop_fit.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

std::pair<float, float> position(const PipEditorState& editor) {
    if (!editor.editing) return {0.0f, 0.0f};
    return {editor.editing->box.x, editor.editing->box.y};
}

// std::clamp hands a NaN straight back, so NaN is turned into the lower bound before it can reach
// the stored box.
float clamp_unit(float value, float lo, float hi) { return std::isnan(value) ? lo : std::clamp(value, lo, hi); }

}  // namespace

std::pair<float, float> pip_picture_size(PipEditorState& editor, float canvas_w, float canvas_h) {
    if (!editor.editing || !editor.crop_window || !editor.editing->picture_size) return position(editor);
    auto& part = *editor.editing;
    // The stored size, unless the loaded picture's shape differs from it by more than 1 %.
    float pw = static_cast<float>(part.picture_size->first), ph = static_cast<float>(part.picture_size->second);
    if (part.texture_size && part.texture_size->first != 0 && part.texture_size->second != 0) {
        const float tw = static_cast<float>(part.texture_size->first), th = static_cast<float>(part.texture_size->second);
        const float stored = pw / ph;
        // Written as a negated <= so that a NaN ratio, as from a stored size of 0 by 0, also takes
        // the loaded size. Stored 1920x1080 against loaded 1440x1080 differs by 0.44, far over the
        // 0.018 allowed, so the loaded size wins.
        if (!(std::abs(tw / th - stored) <= 0.01f * stored)) pw = tw, ph = th;
    }
    const auto crop = show::normal_form(part.crop);
    const float kept_w = pw * (1.0f - crop.left - crop.right);
    const float kept_h = ph * (1.0f - crop.top - crop.bottom);
    const float box_w = part.box.w * canvas_w, box_h = part.box.h * canvas_h;
    // Leaves before the divisions below when the crop keeps nothing or the box or canvas has no
    // extent; the negated form catches NaN too.
    if (!(kept_w > 0) || !(kept_h > 0) || !(box_w > 0) || !(box_h > 0)) return position(editor);
    const float sx = box_w / kept_w, sy = box_h / kept_h;
    // The smaller scale fits both sides: a kept part of 1600x900 in a box of 800x600 pixels gives
    // 0.5 and 0.67, so the box becomes 800x450.
    const float scale = std::isnan(sx) ? sy : std::min(sx, sy);
    const float w = clamp_unit(kept_w * scale / canvas_w, 0.01f, 1.0f);
    const float h = clamp_unit(kept_h * scale / canvas_h, 0.01f, 1.0f);
    part.box = {clamp_unit(part.box.x + part.box.w / 2 - w / 2, 0.0f, 1.0f),
                clamp_unit(part.box.y + part.box.h / 2 - h / 2, 0.0f, 1.0f), w, h};
    return position(editor);
}

std::pair<float, float> pip_fit_crop(PipEditorState& editor, float aspect) {
    if (!editor.editing || !editor.keep_aspect || editor.crop_locked) return position(editor);
    auto& part = *editor.editing;
    // Saved once, so repeated fits don't overwrite the first crop with one already cut.
    if (!part.saved_crop) part.saved_crop = part.crop;
    if (part.picture_size)
        part.crop = show::fit_aspect(part.crop, part.picture_size->first, part.picture_size->second, aspect);
    auto& box = part.box;
    if (box.w > 0 && box.h > 0) {
        const float side = std::isnan(box.w) ? box.h : std::min(box.w, box.h);
        // The inner max keeps the upper bound from dropping below 0 when side exceeds 1, since
        // std::clamp needs ordered bounds. A box at x 0.1, 0.5 wide and 0.3 high, gets side 0.3
        // and x 0.2.
        box.x = std::clamp(box.x + box.w / 2 - side / 2, 0.0f, std::max(1.0f - side, 0.0f));
        box.y = std::clamp(box.y + box.h / 2 - side / 2, 0.0f, std::max(1.0f - side, 0.0f));
        box.w = side;
        box.h = side;
    }
    return position(editor);
}

}  // namespace app
