#pragma once
// The Spotlight look-ups over the active rundown: the cue with the shot named "Spotlight" that
// shows one featured guest large, and the room's guests seated by the other cues.
#include "app/show/rundown.h"
#include "app/desk_hooks/live_guests.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

inline constexpr std::string_view spotlight_shot_name = "Spotlight";

struct SeatedGuest {
    std::string stream_id;
    std::string label;       // from the room's guest list; empty when it lacks them
    std::string input_name;  // the OBS input of the first shot found that seats them
    bool operator==(const SeatedGuest&) const = default;
};

// The shots a cue's picks show, in pick order (a layout group gives its parts' shots).
std::vector<const Shot*> cue_shots(const ShowModel& show, const Cue& cue);
// The first cue of the active rundown, Live guests cues skipped, with a Spotlight shot (a web
// page, or a box waiting for one): (cue id, shot id).
std::optional<std::pair<ShotId, ShotId>> find_spotlight_cue(const ShowModel& show);
// The room's guests seated by the active rundown's cues, once each, in the order first met.
std::vector<SeatedGuest> seated_room_guests(const GuestView& view);
// Whether a cue other than a Live guests cue seats the guest in a shot not named "Spotlight".
bool cue_seats_guest(const GuestView& view, const Cue& cue, const std::string& stream_id);
// The cue of the active rundown that seats the guest, never `spotlight`: the first of `preferred`
// (in order) that seats them, else the first cue in the rundown that does; none when none does.
std::optional<ShotId> seat_cue(const GuestView& view, const std::string& stream_id, const ShotId& spotlight,
                               const std::vector<std::optional<ShotId>>& preferred);

}  // namespace app
