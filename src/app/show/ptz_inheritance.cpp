/*
 * Fills the gaps in a camera shot's PTZ settings in three steps: find the shot by id, collect the
 * other shots of its camera, then copy from each in turn. The order of the collected shots
 * decides, since a value taken from one is no longer missing when the next is tried. One form
 * writes straight into the layers, the other hands the same filling to edit_shot_copy.
 */
#include "app/show/ptz_inheritance.h"

#include "app/show/edited_copies.h"

namespace app {
namespace {

template <typename T>
void fill(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (!mine && theirs) mine = theirs;
}

void fill_from(Shot& shot, const Shot& other) {
    for (std::size_t i = 0; i < shot.ptz_presets.size(); ++i) fill(shot.ptz_presets[i], other.ptz_presets[i]);
    fill(shot.ptz_home, other.ptz_home);
    // Bounded by ptz_names alone, so the other per-position arrays must be at least as long.
    for (std::size_t i = 0; i < shot.ptz_names.size(); ++i) {
        if (shot.ptz_names[i].empty() && !other.ptz_names[i].empty()) shot.ptz_names[i] = other.ptz_names[i];
        fill(shot.ptz_focus[i], other.ptz_focus[i]);
        fill(shot.ptz_zoom[i], other.ptz_zoom[i]);
        fill(shot.ptz_zoom_at[i], other.ptz_zoom_at[i]);
        fill(shot.ptz_focus_map[i], other.ptz_focus_map[i]);
        if (!shot.ptz_focus_box[i] && other.ptz_focus_box[i]) {
            // The oval flag belongs to the box it shapes.
            shot.ptz_focus_box[i] = other.ptz_focus_box[i];
            shot.ptz_focus_oval[i] = other.ptz_focus_oval[i];
        }
    }
}

// The shot of the id, when it is a camera shot.
const Shot* camera_shot_with_id(const std::vector<Layer>& layers, const ShotId& id) {
    // The first shot with the id settles it: if that one is no camera shot, the search ends with
    // null.
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots)
            if (shot.id == id) return shot.source_type == show::SourceType::Camera ? &shot : nullptr;
    return nullptr;
}

// The other shots of the same USB camera, which lend the shot what it lacks.
std::vector<const Shot*> same_camera_shots(const std::vector<Layer>& layers, const Shot& shot,
                                           const UsbCameraOf& usb_camera_of) {
    const auto camera = usb_camera_of(shot.source_ref);
    // Two devices without a USB camera would compare equal as empty optionals, and unrelated shots
    // would then lend to each other.
    if (!camera) return {};
    std::vector<const Shot*> others;
    for (const auto& layer : layers)
        for (const auto& other : layer.shots)
            if (other.id != shot.id && other.source_type == show::SourceType::Camera &&
                usb_camera_of(other.source_ref) == camera)
                others.push_back(&other);
    return others;
}

}  // namespace

void inherit_ptz_settings(std::vector<Layer>& layers, const ShotId& id, const UsbCameraOf& usb_camera_of) {
    const Shot* found = camera_shot_with_id(layers, id);
    if (!found) return;
    // These pointers lead into `layers`; the filling below changes values inside shots but adds or
    // moves none, so they stay valid.
    const auto others = same_camera_shots(layers, *found, usb_camera_of);
    for (auto& layer : layers)
        for (auto& shot : layer.shots)
            if (shot.id == id)
                for (const auto* other : others) fill_from(shot, *other);
}

void inherit_ptz_settings(ShowModel& show, const ShotId& id, const UsbCameraOf& usb_camera_of) {
    const Shot* found = camera_shot_with_id(show.layers, id);
    if (!found) return;
    const auto others = same_camera_shots(show.layers, *found, usb_camera_of);
    // With nobody to lend, the show isn't edited at all.
    if (others.empty()) return;
    edit_shot_copy(show, id, [&](Shot& shot) {
        for (const auto* other : others) fill_from(shot, *other);
    });
}

}  // namespace app
