#pragma once
// The rows' own timers: an auto-advance row's image counts its display time, and a lower third
// with a hide time fades out once it has been staged that long (Preview and Program apart), and
// a row of layout groups moves on to its next group after its dwell time.
#include "show_records/live/shot_id.h"
#include "app/show/staging_state.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace app {

struct RowTimers {
    // Per row: the image staged on an auto-advance row and since when.
    std::map<std::size_t, std::pair<ShotId, StagingClock::time_point>> advance;
    // Per (row, Program side): the lower third and since when it shows; none once hidden.
    std::map<std::pair<std::size_t, bool>, std::pair<ShotId, std::optional<StagingClock::time_point>>> lower_thirds;
    // Per row of layout groups: the group the rotation counts from, and since when.
    std::map<std::size_t, std::pair<ShotId, StagingClock::time_point>> group_rotation;
};

}  // namespace app
