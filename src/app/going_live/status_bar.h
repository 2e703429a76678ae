#pragma once
// The row of small indicators along the bottom of the main window: OBS and its load, guest
// easing, separate files, MIDI, the plugin, the internet, the Stream Deck, memory and the
// stacked audio sources. Every text is worked out afresh each frame from the readings.
#include "app/desk_hooks/stream_health_state.h"
#include "stream_health/stream_stats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class GuestEasing { None, HalfBitrate, StillsWhileSilent };

// What the bar reads.
struct StatusBarModel {
    bool obs_connected = false;
    // Connected, yet OBS has answered nothing for this many seconds (none: it answers).
    std::optional<long> obs_silent_secs;
    // OBS's last statistics.
    double cpu_usage = 0, active_fps = 0, obs_memory_mb = 0;
    std::uint32_t render_skipped = 0, render_total = 0, output_skipped = 0, output_total = 0;
    std::uint64_t memory_used_mb = 0, memory_total_mb = 0;  // this computer
    SteadinessReading steadiness;
    stream_health::WindowRates rates;
    double worst_render_pct = 0, worst_encode_pct = 0;
    float worst_congestion = 0;
    GuestEasing easing = GuestEasing::None;
    bool recording = false, separate_files_stopped = false;
    bool midi_enabled = false;
    std::optional<std::string> midi_device;
    bool plugin_outdated = false;
    // The reachability probe's last answer (none: not answered yet), or the probe switched off.
    std::optional<bool> internet_reachable = true;
    bool internet_check_off = false;
    std::optional<std::uint8_t> stream_deck_keys;
    std::size_t stacked_in_preview = 0, stacked_on_program = 0;
};

enum class BarColour { Good, Bad, Warning, Alarm, Button, Muted };

struct StatusIndicator {
    std::string text;
    BarColour colour = BarColour::Good;
    std::string tooltip;
    bool button = false;  // the audio sources: a click opens the Live Audio Sources window
};

std::vector<StatusIndicator> status_indicators(const StatusBarModel& model);
// "good green", "warning amber", …: the colours' names, for a dump.
const char* colour_name(BarColour colour);
// Draws the indicators on one row; true when the audio sources button was clicked.
bool draw_status_bar(const std::vector<StatusIndicator>& indicators);

}  // namespace app
