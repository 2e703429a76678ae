#pragma once
// Where the room's guests show in the show: one entry per shot whose page is a solo-view link
// of the current room, with the tag of the row that owns the shot and whether it is staged.
#include "show_records/live/shot_id.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct GuestShowEntry {
    std::string stream_id;
    std::string shot_name;
    std::optional<std::string> row_tag;  // "Live 2", "Live guest", "G2", "A1", "B1"
    std::size_t row = 0;                 // the shot's own row
    std::uint8_t staged = 0;             // 2 on Program in its row, 1 in Preview, 0 neither
    bool operator==(const GuestShowEntry&) const = default;
};

}  // namespace app
