#pragma once
// The on-air banner at the left of the status row: the stream's clock, the recording's clock and
// the replay buffer's arming, with whether a save now is free of the shot before.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct BannerFacts {
    bool streaming = false;
    bool stream_reconnecting = false;
    std::uint64_t stream_secs = 0;
    bool recording = false;
    bool recording_paused = false;
    std::uint64_t recording_secs = 0;
    bool replay_buffer_active = false;
    std::optional<std::uint64_t> since_take_secs;           // none: nothing taken yet
    std::optional<std::uint64_t> since_replay_started_secs;  // none: started before this run knew
    std::optional<std::uint64_t> replay_buffer_secs;         // OBS's configured length
};

struct BannerPiece {
    std::string text;
    std::uint8_t r = 0, g = 0, b = 0;
    std::string hover;
    bool operator==(const BannerPiece&) const = default;
};

std::vector<BannerPiece> on_air_banner(const BannerFacts& facts);
// The pieces drawn on one line; whether any was drawn.
bool draw_on_air_banner(const std::vector<BannerPiece>& pieces);

}  // namespace app
