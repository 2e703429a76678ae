/*
 * Acts on the selected shot only, and does nothing when the selection is no shot or its indices
 * have run out of range. A picked camera is written by row and index, a guest by shot id, and a
 * replacing draft remembers the id of the shot it stands in for.
 */
#include "app/build/placeholder_picks.h"
#include "app/desk_hooks/guest_port.h"

#include "app/show/show_model.h"

namespace app {

bool carry_out_placeholder_picks(ShowModel& show, GuestPort& guests, BuildArea& area,
                                 const ui::PropertiesRequests& requests) {
    const auto sel = show.selection();
    if (!sel.is_shot() || sel.row >= show.layers.size() || sel.shot >= show.layers[sel.row].shots.size()) return false;
    const auto id = show.layers[sel.row].shots[sel.shot].id;
    bool ask = false;
    // The mark holds the last shot asked for, so a wish repeated every frame answers true once.
    if (requests.camera_list_wanted && area.devices_asked_for != id) {
        area.devices_asked_for = id;
        ask = true;
    }
    if (requests.placeholder_camera) {
        const auto& camera = *requests.placeholder_camera;
        show.set_slot_source(sel.row, sel.shot, show::SourceType::Camera, camera.id, camera.name);
    }
    if (requests.placeholder_guest) guests.assign_guest_to_shot(id, *requests.placeholder_guest);
    return ask;
}

void draft_replacing_selected_shot(ShowModel& show) {
    const auto sel = show.selection();
    if (!sel.is_shot() || sel.row >= show.layers.size() || sel.shot >= show.layers[sel.row].shots.size()) return;
    // Only place, opacity, row and custom order carry over; the rest of the draft keeps its
    // defaults.
    const auto& old = show.layers[sel.row].shots[sel.shot];
    ShotDraft draft;
    draft.shot.placement = old.placement;
    draft.shot.opacity = old.opacity;
    draft.row = sel.row;
    draft.replaces = old.id;
    draft.custom_order = old.custom_order;
    show.start_draft(std::move(draft));
}

}  // namespace app
