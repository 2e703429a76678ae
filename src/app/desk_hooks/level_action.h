#pragma once
// What a shot's Level section is drawn from and asks for: its input as it sounds now, and a
// click on "🎙 Check again" or "🎚 Set level".
#include "show_records/live/shot_id.h"

#include <cstdint>
#include <optional>

namespace app {

struct LevelAction {
    enum class Kind : std::uint8_t { CheckMic, SetLevel } kind;
    ShotId shot;
};

// The shot's input as it sounds now.
struct LevelSourceReading {
    std::optional<float> level_db;
    bool on_air = false;
};

}  // namespace app
