#include "app/ui/style_draft.h"

#include "show_records/geometry.h"

#include <algorithm>
#include <cmath>

namespace app {

std::optional<std::pair<std::size_t, std::size_t>> style_subject(const ShowModel& model) {
    const auto& sel = model.selection();
    if (!sel.is_shot() || sel.row >= model.layers.size() || sel.shot >= model.layers[sel.row].shots.size())
        return std::nullopt;
    if (model.layers[sel.row].shots[sel.shot].source_type != show::SourceType::LowerThird) return std::nullopt;
    return std::pair{sel.row, sel.shot};
}

LowerThirdDraft& draft_for(std::optional<LowerThirdDraft>& draft, const Shot& subject) {
    if (!draft || draft->shot_id != subject.id) {
        LowerThirdDraft fresh;
        fresh.style = subject.title_style;
        fresh.words = subject.lower_third_text;
        fresh.look = subject.banner;
        fresh.shot_id = subject.id;
        draft = std::move(fresh);
    }
    return *draft;
}

std::string shown_style_picture(const LowerThirdDraft& draft, const Shot& subject) {
    return draft.picture ? *draft.picture : subject.source_ref;
}

StylePreviewSize style_preview_size(const show::Placement& placement, float canvas_w, float canvas_h, float available) {
    StylePreviewSize size;
    const auto box = show::anchored_box(placement, canvas_w, canvas_h);
    size.aspect = box.w > 0 && box.h > 0 ? box.w / box.h : 6.25f;
    size.width = std::min(std::max(available, 0.0f), 520.0f);
    // Below 40 points the bounds cross: the half-width cap wins, so the band still fits.
    size.height = std::min(std::max(std::round(size.width / size.aspect), 20.0f), size.width / 2);
    return size;
}

float style_corner_radius(const show::BannerLook& look, float height) {
    const float corners = std::isfinite(look.corners) ? std::clamp(look.corners, 0.0f, 0.5f) : 0.0f;
    return corners * height;
}

std::uint8_t style_alpha(const show::BannerLook& look) {
    const float opacity = std::isfinite(look.opacity) ? std::clamp(look.opacity, 0.0f, 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(std::lround(opacity * 255));
}

const char* corners_word(float corners) {
    if (corners < 0.01f) return "square";
    if (corners > 0.49f) return "round";
    return "rounded";
}

std::optional<Shot> apply_style_draft(ShowModel& model, const LowerThirdDraft& draft) {
    const auto& sel = model.selection();
    if (!sel.is_shot() || sel.row >= model.layers.size() || sel.shot >= model.layers[sel.row].shots.size())
        return std::nullopt;
    Shot shot = model.layers[sel.row].shots[sel.shot];
    if (shot.id != draft.shot_id) return std::nullopt;
    shot.banner = draft.look;
    shot.title_style = draft.style;
    shot.lower_third_text = draft.words;
    if (draft.picture) {
        shot.source_ref = *draft.picture;
        shot.original_source_ref.reset();
        shot.crop = {};
    }
    return shot;
}

}  // namespace app
