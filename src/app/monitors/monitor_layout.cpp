/*
 * Works out where the monitor panes go and writes the on-air texts. The layout first settles which
 * panes show, then finds the one picture height they share, and derives widths and positions from
 * it. The functions keep no state: the same input gives the same result.
 */
#include "app/monitors/monitor_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

MonitorLayout layout_monitors(const MonitorLayoutInput& in) {
    MonitorLayout out;
    const bool landscape_canvas = in.canvas_width > in.canvas_height;
    const bool portrait_shown = landscape_canvas && in.tall_monitor_open;
    const bool preview_hidden = !in.show_mode && portrait_shown && in.build_shape == 1;
    const bool program_shown = in.show_mode;
    const float aspect = in.canvas_height > 0 ? in.canvas_width / in.canvas_height : 16.0f / 9.0f;

    out.gap = in.show_mode && landscape_canvas && !in.tall_monitor_open ? 28.0f : 8.0f;
    const int landscape_panes = (preview_hidden ? 0 : 1) + (program_shown ? 1 : 0);
    const int panes = landscape_panes + (portrait_shown ? 1 : 0);
    // The gap after the preview may be wider than the other 8s: two panes with a gap of 28 give
    // 28, three panes with a gap of 8 give 16.
    const float gaps = out.gap - 8 + 8.0f * std::max(panes - 1, 0);
    // Total width per unit of height. Two 16:9 panes and a portrait make about 4.118, so 1000 wide
    // less 16 of gaps gives a height near 239.
    float units = landscape_panes * aspect + (portrait_shown ? 0.5625f : 0.0f);
    // Keeps a canvas width of 0 from dividing by zero.
    units = std::max(units, 0.1f);
    const float room = (in.y1 - in.y0) - caption_height;
    float h = ((in.x1 - in.x0) - gaps) / units;
    if (!std::isfinite(h) || h > room) h = room;
    // The minimum wins over the room, so panes can reach past a very small area.
    h = std::max(h, 40.0f);
    out.picture_height = h;
    out.landscape_width = aspect * h;
    out.portrait_width = 9 * h * 0.0625f;
    out.total_width = gaps + landscape_panes * out.landscape_width + (portrait_shown ? out.portrait_width : 0.0f);

    if (in.show_mode) {
        // Panes wider than the area start at its left edge instead of being centred.
        out.origin_x = std::max(in.x0, (in.x0 + in.x1) / 2 - out.total_width / 2);
        out.origin_y = in.y0 + std::max(0.0f, ((in.y1 - in.y0) - h - caption_height) / 2);
    } else {
        out.origin_x = in.x0;
        out.origin_y = in.y0;
    }
    // Without a portrait pane this is where the program pane starts.
    const float portrait_x = out.origin_x + (preview_hidden ? 0.0f : out.landscape_width + out.gap);
    const float program_x = portrait_x + (portrait_shown ? out.portrait_width + 8 : 0.0f);
    if (!preview_hidden) out.preview = PaneRect{out.origin_x, out.origin_y, out.landscape_width, h};
    if (portrait_shown) out.portrait = PaneRect{portrait_x, out.origin_y, out.portrait_width, h};
    if (program_shown) out.program = PaneRect{program_x, out.origin_y, out.landscape_width, h};

    if (landscape_canvas && !preview_hidden) {
        if (!in.tall_monitor_open) {
            // Centred in the gap: 18 wide in 28 leaves 5 on each side.
            float cx = out.origin_x + out.landscape_width + out.gap / 2;
            out.tall_switch = PaneRect{cx - 9, out.origin_y + h / 2 - 16, 18, 32};
        } else if (out.portrait) {
            float cx = out.portrait->x + out.portrait_width / 2;
            out.tall_switch = PaneRect{cx - 7, out.origin_y + h + 9 - 9, 14, 18};
        }
    }
    return out;
}

// 3725 gives 01:02:05; hours don't wrap and may take more than two digits.
std::string on_air_clock(std::uint64_t seconds) {
    std::uint64_t hours = seconds / 3600;
    std::uint64_t minutes = (seconds - hours * 3600) / 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds % 60);
}

std::string badge_line(const OnAirState& s) {
    std::vector<std::string> badges;
    if (s.streaming)
        badges.push_back(fmt::format("{} {}", s.stream_reconnecting ? "RECONNECTING" : "● LIVE", on_air_clock(s.stream_seconds)));
    if (s.recording)
        badges.push_back(s.recording_paused ? std::string("⏸ REC paused") : "⏺ REC " + on_air_clock(s.recording_seconds));
    if (s.replay_buffer) badges.emplace_back("🎬 ARMED");
    std::string line;
    for (const auto& badge : badges) line += (line.empty() ? "" : "   ") + badge;
    return line;
}

}  // namespace app
