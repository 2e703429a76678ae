#pragma once
// The body of the "🔊 Live Audio Sources" window: what it explains, one row per listed source
// with its "🔇 Solo" and "🎧 Cue" toggles, and "🔊 Restore All". It only reports clicks; the
// frame applies them after drawing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app::ui {

struct LiveAudioRow {
    std::uint8_t side = 0;  // 0 Program, 1 Preview
    std::string layer;
    std::string shot;
    bool muted = false;
    bool soloed = false;  // its scene is soloed to it
    bool cued = false;    // its scene is cued to it
};

// "Program · Talk: Mic 1", with " 🔇" after it while muted.
std::string live_audio_row_text(const LiveAudioRow& row);

struct LiveAudioRowClicks {
    bool solo = false;
    bool cue = false;
};
LiveAudioRowClicks live_audio_source_row(const LiveAudioRow& row);

// Row indexes of this frame's Solo and Cue, and Restore All.
struct LiveAudioClicks {
    std::optional<std::size_t> solo;
    std::optional<std::size_t> cue;
    bool restore_all = false;
};
LiveAudioClicks live_audio_sources_window(const std::vector<LiveAudioRow>& rows);

}  // namespace app::ui
