// Live moves: a camera on air reframed digitally, its window gliding over 1.5 s on the input's
// live-move crop, the focus gliding along when asked; a TAKE ends every live move.
#include "app/ptz/camera_moves.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

void CameraMoves::start_live_glide(LiveMoveGlide glide) {
    glide.start = now_();
    live_glide_ = std::move(glide);
}

void CameraMoves::live_glide_step() {
    if (!live_glide_) return;
    auto& glide = *live_glide_;
    const double t = std::min(std::chrono::duration<double>(now_() - glide.start).count() / 1.5, 1.0);
    const double s = (3 - 2 * t) * t * t;
    const bool done = t >= 1;
    if (glide.focus && glide.camera) {
        std::optional<std::uint16_t> lens;
        if (!(done && glide.autofocus_when_done)) {
            const auto [from, to] = *glide.focus;
            lens = static_cast<std::uint16_t>(std::clamp(std::round(from + s * (to - from)), 0.0, 65535.0));
        }
        auto last = last_lens_.find(*glide.camera);
        if (last == last_lens_.end() || last->second != lens) send_lens(*glide.camera, lens);
    }
    if (done && glide.end_when_done) {
        obs_->end_live_move(glide.input, glide.side, glide.item, std::nullopt);
        live_windows.erase(glide.input);
    } else {
        std::array<float, 4> window{};
        for (std::size_t i = 0; i < window.size(); ++i)
            window[i] = static_cast<float>(glide.from[i] + s * (glide.to[i] - glide.from[i]));
        obs_->end_live_move(glide.input, glide.side, glide.item, window);
        live_windows[glide.input] = window;
    }
    if (done) live_glide_.reset();
}

void CameraMoves::end_live_moves() {
    std::optional<LiveMoveGlide> glide = std::exchange(live_glide_, std::nullopt);
    for (const auto& [input, window] : std::exchange(live_windows, {})) {
        (void)window;
        // The item only matters for a new window: ending turns the input's filters off.
        obs_->end_live_move(input, false, glide && glide->input == input ? glide->item : 0, std::nullopt);
    }
}

}  // namespace app
