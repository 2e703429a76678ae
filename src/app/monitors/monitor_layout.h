#pragma once
// Where the monitors' panes sit in the strip the frame gives them, and the on-air badge line
// under Program. Pure arithmetic, so the window and the tests agree.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct MonitorLayoutInput {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the region
    bool show_mode = true;
    float canvas_width = 1920, canvas_height = 1080;
    bool tall_monitor_open = false;
    int build_shape = 0;  // 0 "16:9", 1 "9:16", 2 "Both"
};

struct PaneRect {
    float x = 0, y = 0, width = 0, picture_height = 0;  // a caption band of 20 follows the picture
};

inline constexpr float caption_height = 20;
// Show's control bar (TAKE, going live, Swap) down the left edge of the central area.
inline constexpr float show_control_width = 176;

struct MonitorLayout {
    float gap = 0;              // M, after the Preview pane
    float picture_height = 0;   // H
    float landscape_width = 0;  // L
    float portrait_width = 0;   // P
    float total_width = 0;      // T
    float origin_x = 0, origin_y = 0;
    std::optional<PaneRect> preview, portrait, program;
    // The 9:16 switch's centre and size, when there is one.
    std::optional<PaneRect> tall_switch;
    float right_edge() const { return origin_x + total_width; }
};

MonitorLayout layout_monitors(const MonitorLayoutInput& input);

// "01:02:05": hours not wrapped at 24, each part at least two digits.
std::string on_air_clock(std::uint64_t seconds);

struct OnAirState {
    bool streaming = false, stream_reconnecting = false;
    std::uint64_t stream_seconds = 0;
    bool recording = false, recording_paused = false;
    std::uint64_t recording_seconds = 0;
    bool replay_buffer = false;
};
// The badges present, joined with three spaces; empty when none.
std::string badge_line(const OnAirState& state);

}  // namespace app
