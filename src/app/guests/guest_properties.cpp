// The selected guest in the cue Build panel: which guest it shows (the one chosen last, while
// the Build selection is the one of that moment and the guest is waiting or known), their picture
// from the green room while they are in a room, and their actions carried out in a fixed order.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"

#include "vdo_ninja/links.h"

#include <algorithm>

std::optional<app::ui::GuestFaceInputs> app::GuestDesk::selected_guest_face() {
    auto& room = guest_room_;
    if (!hooks_->guest_face_holds(room.selected_guest)) {
        // Another item selected in Build, or a box's list of kinds opened or closed: the guest's
        // face gives way to it.
        room.selected_guest.reset();
        return std::nullopt;
    }
    const std::string id = *room.selected_guest;
    app::ui::GuestFaceInputs guest;
    guest.stream_id = id;
    bool found = false;
    for (const auto& [stream, label] : room.waiting_guests)
        if (stream == id) {
            guest.label = label;
            guest.presence = app::ui::GuestPresence::Waiting;
            found = true;
            break;
        }
    const auto* known = app::listed_guest(settings(), id);
    if (!found && known) {
        guest.label = known->label;
        if (room.room_guest_ids.contains(id)) guest.presence = app::ui::GuestPresence::InRoom;
        found = true;
    }
    if (!found) return std::nullopt;

    auto& life = room_life();
    const auto& room_name = settings().vdo_ninja_room;
    if (room_name && guest.presence != app::ui::GuestPresence::NotHere) {
        // A waiting guest is seen through the waiting room.
        const bool waiting = guest.presence == app::ui::GuestPresence::Waiting;
        const std::string in_room = waiting ? *room_name + "_waiting" : *room_name;
        guest.picture = green_room_picture(vdo_ninja::solo_link(in_room, {id, guest.label}, settings().vdo_ninja_room_password));
    }
    guest.action_area_height = life.guest_action_area_height;
    guest.in_lineup = std::find(room.lineup.begin(), room.lineup.end(), id) != room.lineup.end();
    const auto state = guest_shot_state(id);
    guest.in_preview = state.in_preview;
    guest.on_program = state.on_program;
    if (auto link = app::guest_solo_link(settings(), id)) guest.has_group = !app::live_guests_places(show(), *link).empty();
    if (!settings().vdo_ninja_room || !settings().vdo_ninja_waiting_api_id)
        guest.admit_refusal = "Set up the room in Guest setup first";
    if (room_name && known)
        guest.invite_link = vdo_ninja::guest_invite_link(*room_name, *known, settings().vdo_ninja_room_password,
                                                         show().obs().canvas_size().height >
                                                             show().obs().canvas_size().width);
    return guest;
}

void app::GuestDesk::carry_out_guest_face(const std::string& stream_id, const app::ui::GuestFaceReports& reports) {
    auto& life = room_life();
    if (reports.action_area_height) {
        life.guest_action_area_height = *reports.action_area_height;
        hooks_->request_repaint_after(std::chrono::milliseconds(0));
    }
    if (reports.rename) rename_guest(stream_id, *reports.rename);
    if (reports.admit) admit_guest(stream_id);
    if (reports.take_out) take_guest_out_of_live_guests(stream_id);
    if (reports.out_of_lineup) out_of_lineup(stream_id);
    else if (reports.back_into_live) place_in_live_guests(stream_id);
    if (reports.open_group) show_guest_group(stream_id);
    if (reports.feature) spotlight_guest(stream_id);
    if (reports.kick) kick_guest(stream_id);
    else if (reports.remove) forget_guest(stream_id);
}
