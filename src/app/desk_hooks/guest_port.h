#pragma once
// What other desks ask of the guest desk: the room's state and what the show's sound list needs
// of it, whether Live guests mode is on, a guest put into a shot, the guest picked in the Guests
// tab let go, the selected guest's face in the cue Build panel and what it asked for, and the
// side panel's Guests and Live guest looks tabs with the looks' window in Build; and the room's
// pages as the menu bar's indicator reads them.
#include "app/ui/guest_face.h"
#include "show_records/live/shot_id.h"

#include <optional>
#include <string>

namespace app {

struct GuestRoomState;
struct SoundListGuests;

// The room's pages went into OBS; each room's guest list answered within the last 10 seconds;
// the room is past its settling time.
struct GuestRoomHeard {
    bool pages_in_obs = false;
    bool room_fresh = false;
    bool waiting_fresh = false;
    bool past_settling = false;
};

class GuestPort {
public:
    virtual ~GuestPort() = default;

    virtual const GuestRoomState& guest_room() const = 0;
    virtual SoundListGuests sound_list_guests() const = 0;
    virtual bool live_guests_mode_on() const = 0;
    virtual void assign_guest_to_shot(const ShotId& shot, const std::string& stream_id) = 0;
    // A shot selected in Build lets go of the guest picked in the Guests tab.
    virtual void unselect_guest() = 0;
    virtual std::optional<ui::GuestFaceInputs> selected_guest_face() = 0;
    virtual void carry_out_guest_face(const std::string& stream_id, const ui::GuestFaceReports& reports) = 0;

    // The side panel's Guests tab, the Live guest looks tab (`companion`: with the 9:16 picture
    // beside the stage), and the looks' window in Build opened.
    virtual void guests_tab() = 0;
    virtual void live_guest_looks_tab(bool companion) = 0;
    virtual void open_live_guest_looks_window() = 0;

    virtual GuestRoomHeard guest_room_heard() const = 0;
};

}  // namespace app
