#pragma once
// Live rundowns and cues: what each cue picks, by identifier, and how it runs. Saving and opening
// turn them into the file form by position and back (rundown_spec.h).
#include "show_records/live/shot_id.h"
#include "show_records/cue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// What a cue puts up: a shot or a layout group.
struct CuePick {
    enum class Kind : std::uint8_t { Shot, Group };
    Kind kind = Kind::Shot;
    ShotId id;
    bool operator==(const CuePick&) const = default;
};

// A song that stays on air from its cue up to another cue of the same rundown.
struct SongRun {
    ShotId shot;
    ShotId to_cue;
    float fade_secs = 0.0f;
    bool operator==(const SongRun&) const = default;
};

// A PTZ camera move of a cue: the camera shot and its preset slot (0 home, 1 to 4 presets).
struct CameraPreset {
    ShotId shot;
    std::uint8_t preset = 0;
    bool operator==(const CameraPreset&) const = default;
};

struct Cue {
    ShotId id = ShotId::new_v4();
    std::string name;
    std::vector<CuePick> picks;
    std::string notes;
    std::vector<SongRun> runs;
    std::vector<CameraPreset> ptz;
    std::optional<std::uint32_t> planned_secs;
    show::Background background = show::Background::full();
    std::size_t dropped_picks = 0;  // picks that named nothing when the show was opened
    bool live_guests = false;
    bool operator==(const Cue&) const = default;
};

struct Rundown {
    ShotId id = ShotId::new_v4();
    std::string name;
    std::vector<Cue> cues;
    bool operator==(const Rundown&) const = default;
};

}  // namespace app
