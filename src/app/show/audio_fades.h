#pragma once
// The levels Korvane gives OBS's inputs and the fades around a TAKE. Every audible shot's OBS
// volume is its own volume scaled by the bus it is staged on; songs that a new cue keeps on air
// fade out after the TAKE and leave the air, and the background level glides to what the cue on
// Program asks for. The desk steps the fades once per frame.
#include "show_records/live/layers.h"
#include "show_records/live/shot_id.h"
#include "app/show/staging_state.h"
#include "show_records/cue.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A song fading out after a TAKE or a play-key stop: its volume falls linearly from
// `from_level`, then the row leaves the air and, a little later, the input gets its level back.
struct SongFade {
    std::string input;
    StagingClock::time_point started{};
    StagingClock::time_point last_step{};
    std::optional<StagingClock::time_point> ended;
    std::size_t row = 0;
    ShotId shot;
    float from_level = 1.0f;
    float seconds = 0.0f;
    // Set once the fade may leave the air (a play-key fade at once; a TAKE fade after its limit).
    bool past_limit = false;
};

// The background level's glide to a cue's target, always 1.5 s long.
struct BackgroundFade {
    StagingClock::time_point started{};
    StagingClock::time_point last_step{};
    float from_level = 1.0f;
    float to_level = 1.0f;
};

// A song the cue being opened keeps fading out after the next TAKE.
struct FadeHold {
    ShotId shot;
    std::size_t row = 0;
    float seconds = 0.0f;
};

struct AudioFades {
    std::vector<SongFade> songs;  // in start order
    std::optional<BackgroundFade> background;
    std::vector<FadeHold> plan;  // written when a cue is opened; the TAKE consumes it
    bool names(const ShotId& shot) const {
        for (const auto& fade : songs)
            if (fade.shot == shot) return true;
        return false;
    }
};

inline constexpr auto background_fade_length = std::chrono::milliseconds(1500);
// At most one volume request per fade this often.
inline constexpr auto fade_step_interval = std::chrono::milliseconds(80);
inline constexpr float play_key_fade_seconds = 3.0f;

// A bus level in dB as a linear gain.
inline float bus_gain(float db) { return std::pow(10.0f, db / 20.0f); }

// Whether a shot staged on Program sounds there: media, audio, NDI and web pages, and cameras
// whose paired microphone OBS has made an item for in "Korvane A".
bool audible_on_program(const Shot& shot);
// A background mode as the fade log writes it: "Full", "Off" or "Lower { db: 12.0 }".
std::string background_mode_text(const show::Background& mode);

}  // namespace app
