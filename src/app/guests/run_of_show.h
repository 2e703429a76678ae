#pragma once
// What the run-of-show panel's Live guests row and Spotlight seats show, worked out from the
// room's state before they are drawn: the tiles in lineup order, how each tile or seat looks
// for its air state, the seats' width, and what keeps a waiting guest from being admitted.
#include "settings/guest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

struct LiveTile {
    std::string stream_id;
    std::string label;
};
// One tile per lineup entry that the room's guest list holds, in lineup order.
std::vector<LiveTile> live_tiles_of(const std::vector<std::string>& lineup, const std::vector<guests::Guest>& guests);

enum class TileAir : std::uint8_t { Idle, InPreview, OnAir };

using Rgb = std::array<std::uint8_t, 3>;
struct TileLook {
    Rgb outline;
    float outline_width = 1;
    std::string state_text;
    Rgb text_colour;
    bool operator==(const TileLook&) const = default;
};
// On air wins over Preview; an idle tile reads "Ready" once its still came, else "Connecting…".
TileAir tile_air(bool in_preview, bool on_air);
TileLook live_tile_look(TileAir air, bool has_still);

// A seat of the Spotlight row: featured (the Spotlight shot shows them) with the cue in Preview
// and/or on air, and whether its guest is in the room.
TileLook seat_look(bool featured, bool cue_in_preview, bool cue_on_air, bool in_room);
// Each of n seats shares `available` pixels with 8 between them, from 100 to 176 wide.
float seat_width(float available, std::size_t seats);

inline constexpr const char* admit_setup_first = "Set up the room in Guest setup first";
inline constexpr const char* admit_places_taken =
    "Live guests' places are all taken: free one (Out of the lineup) to admit another";
// Why nobody can be admitted now, or nothing: the room and its waiting room must exist, and the
// lineup with the admissions in flight not yet in it must leave a place free.
std::optional<std::string> admit_blocker(bool room_set_up, const std::vector<std::string>& lineup,
                                         const std::set<std::string>& admitting);

}  // namespace app
