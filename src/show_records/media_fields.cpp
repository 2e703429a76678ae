/*
 * Walks the media references held in shots and lets a callback edit each string in place; the walk
 * over a whole document relies on the one for a single shot.
 */
#include "show_records/media_fields.h"

#include "show_records/media_refs.h"

namespace show {

void for_each_media_field(ShotSettings& shot, const MediaFieldVisit& visit) {
    if (media_refs::holds_media_file(shot.source_type, shot.audio_capture_mode) && !shot.source_ref.empty())
        visit(shot.source_ref);
    if (shot.original_source_ref && !shot.original_source_ref->empty()) visit(*shot.original_source_ref);
    for (auto& slide : shot.slideshow.slides)
        if (!slide.path.empty()) visit(slide.path);
}

void rewrite_media_fields(std::vector<LayerSpec>& layers, const MediaFieldVisit& visit) {
    for (auto& layer : layers) {
        for (auto& shot : layer.shots) {
            // Copied by value, since the visit may overwrite the string and the level check below
            // needs the earlier text.
            const auto old_ref = shot.source_ref;
            for_each_media_field(shot, visit);
            if (shot.level && shot.source_ref != old_ref && shot.level->measured_for == old_ref)
                shot.level->measured_for = shot.source_ref;
        }
    }
}

}  // namespace show
