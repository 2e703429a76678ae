/*
 * Pulls the settings' ranged numbers back inside their limits, in place. `clamp_ranged_fields`
 * visits the viewer volume, the live stage, the stage inside each saved look and the boxes of each
 * saved layout, and `hold_in_range` settles each number. Values already in range come out
 * unchanged.
 */
#include "settings/field_ranges.h"

#include <algorithm>
#include <cmath>

namespace settings {

namespace {

// A NaN has no nearest end: it takes the default.
void hold_in_range(float& value, float low, float high, float fallback) {
    // NaN is tested first because the comparisons in `std::clamp` are false for it and would let
    // it through. An infinity does clamp: +inf as the volume becomes `viewer_volume_max_db`.
    value = std::isnan(value) ? fallback : std::clamp(value, low, high);
}

void keep_mask_fit_in_range(show::MaskFit& fit) {
    // A default-built value supplies the fallbacks, so they follow the type's own initialisers.
    const show::MaskFit fallback;
    hold_in_range(fit.size, 0.02f, 1.0f, fallback.size);
    hold_in_range(fit.corner, 0.0f, 1.0f, fallback.corner);
    hold_in_range(fit.stroke, 0.0f, 0.2f, fallback.stroke);
}

void keep_banner_in_range(show::BannerLook& look) {
    const show::BannerLook fallback;
    hold_in_range(look.opacity, 0.0f, 1.0f, fallback.opacity);
    hold_in_range(look.corners, 0.0f, 0.5f, fallback.corners);
}

// The "Text size:" slider runs from 30 to 90 per cent of the band.
void keep_stage_in_range(LiveStage& stage) {
    hold_in_range(stage.words_size, 0.30f, 0.90f, LiveStage{}.words_size);
    keep_banner_in_range(stage.look);
    keep_mask_fit_in_range(stage.pip_mask_fit);
}

void keep_layout_in_range(SavedLayout& layout) {
    for (auto& box : layout.boxes) {
        keep_mask_fit_in_range(box.mask_fit);
        if (box.band) keep_banner_in_range(box.band->banner);
    }
}

}  // namespace

void clamp_ranged_fields(AppSettings& settings) {
    hold_in_range(settings.viewer_volume_db, viewer_volume_min_db, viewer_volume_max_db, 0.0f);
    keep_stage_in_range(settings.live_stage);
    for (auto& look : settings.live_stage_looks) keep_stage_in_range(look.stage);
    for (auto& layout : settings.my_layouts) keep_layout_in_range(layout);
}

}  // namespace settings
