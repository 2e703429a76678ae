/*
 * Walks all shots once and tallies the screen captures still waiting for a window title, a window
 * or the display list.
 */
#include "app/show/capture_counts.h"

namespace app {

CaptureCounts count_captures(const std::vector<Layer>& layers, bool connected, bool displays_listed) {
    CaptureCounts counts{.connected = connected};
    for (const auto& layer : layers) {
        for (const auto& shot : layer.shots) {
            if (shot.source_type != show::SourceType::ScreenCapture) continue;
            if (shot.capture_mode == show::CaptureMode::Window) {
                // A window shot adds to at most one count: a target without a title to the first,
                // a title without a target to the second, both or neither to none.
                if (shot.capture_window && shot.capture_window_name.empty()) ++counts.rematch;
                if (!shot.capture_window_name.empty() && !shot.capture_window) ++counts.need_windows;
            } else if (shot.capture_display && !displays_listed) {
                ++counts.need_displays;
            }
        }
    }
    return counts;
}

}  // namespace app
