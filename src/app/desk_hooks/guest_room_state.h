#pragma once
// What the App knows of the guest room between frames: who the guest service last listed, who
// waits, who is in the Live guests lineup, who was kicked, and which guest pages are parked.
// Only the main thread reads or writes it.
#include "show_records/live/shot_id.h"
#include "app/status_line.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vdo_ninja {
struct GuestResolution;
}  // namespace vdo_ninja

namespace app {

// The pollers of the show room's and the waiting room's guest lists (guest_list_watch.h).
struct GuestListWatches;

struct GuestRoomState {
    std::set<std::string> room_guest_ids;                         // the show room's latest list
    std::vector<std::pair<std::string, std::string>> waiting_guests;  // stream id, display name
    std::map<std::string, Clock::time_point> walk_in_missing_since;
    std::vector<std::string> lineup;        // the Live guests places, at most 4, in place order
    std::vector<std::string> lineup_queue;  // admitted, waiting for a place
    std::set<std::string> kept_out;         // kicked out of this room
    std::map<std::string, std::string> names;  // the names the operator gave
    std::vector<std::pair<std::string, std::uint32_t>> kicked_hanging_up;  // stream id, attempts
    std::set<std::string> hung_up;          // hung up when the room stopped
    std::map<ShotId, std::optional<Clock::time_point>> cut_pictures;
    std::optional<std::string> current_live_guest;
    std::map<std::string, bool> portrait;   // stream id -> portrait picture, once known
    std::set<std::string> refit_queue;      // guests whose refitted look a TAKE overtook
    std::optional<std::string> selected_guest;
    // The host camera list found no camera and asked OBS for its devices then.
    std::optional<Clock::time_point> host_cameras_asked;

    bool being_hung_up(const std::string& stream_id) const;
};

// The guest-page pass's memory: pages parked on the blank page, since when a page is unwanted,
// and the pages wanted at the previous pass.
struct GuestPages {
    std::set<ShotId> parked;
    std::map<ShotId, Clock::time_point> unwanted_since;
    std::set<ShotId> wanted;
};

}  // namespace app
