/*
 * Turns OBS's video settings and the lists of running outputs into the wording and choices the
 * Video tab shows, without drawing and without keeping state between calls. The one-line summary
 * is put together from the ratio and frame-rate texts, so a change to either shows there too.
 * Choosing a canvas is the one step that writes, and it writes into the settings it is handed.
 */
#include "app/onboarding/preflight_video_rules.h"

#include "settings/video_choices.h"

#include <fmt/format.h>

#include <numeric>

namespace app {

std::string aspect_ratio_text(std::uint32_t width, std::uint32_t height) {
    // std::gcd gives 0 only for 0 and 0, which the next line catches. 1920 and 1080 share 120 and
    // read "16:9".
    std::uint32_t divisor = std::gcd(width, height);
    if (divisor == 0) divisor = 1;
    return fmt::format("{}:{}", width / divisor, height / divisor);
}

std::string frame_rate_text(std::uint32_t numerator, std::uint32_t denominator) {
    return fmt::format("{:.2f}", static_cast<double>(numerator) / static_cast<double>(denominator == 0 ? 1 : denominator));
}

std::string video_tab_line(const VideoSettings& v) {
    return fmt::format("{}×{} base ({}) · {}×{} output ({}) · {} fps", v.base_width, v.base_height,
                       aspect_ratio_text(v.base_width, v.base_height), v.output_width, v.output_height,
                       aspect_ratio_text(v.output_width, v.output_height),
                       frame_rate_text(v.fps_numerator, v.fps_denominator));
}

std::vector<CanvasChoice> canvas_choices() {
    constexpr std::uint64_t full_hd = 1920ull * 1080ull;
    constexpr std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1920, 1080}, {1280, 720},  {2560, 1440},
                                                                 {3840, 2160}, {1080, 1920}, {720, 1280}};
    std::vector<CanvasChoice> choices;
    for (const auto& [width, height] : sizes) {
        // Widened to 64 bits before multiplying, so the product can't wrap. Pixels count, not
        // sides: 1080×1920 equals the limit and gets no warning, 2560×1440 passes it.
        const bool larger = std::uint64_t{width} * height > full_hd;
        std::string note;
        if (width == 1920 && height == 1080) note = " · the standard";
        else if (width == 3840 && height == 2160) note = " · 4K, needs a strong computer and upload";
        else if (larger) note = " · needs a strong computer and upload";
        choices.push_back({width, height, fmt::format("{}×{}{}", width, height, note), larger});
    }
    return choices;
}

void choose_canvas(VideoSettings& edit, std::uint32_t width, std::uint32_t height) {
    // Any output size chosen before is overwritten, so a smaller output has to be picked after the
    // canvas.
    edit.base_width = edit.output_width = width;
    edit.base_height = edit.output_height = height;
}

std::string frame_rate_choice_text(const VideoSettings& edit) {
    return settings::fps_choices(edit.fps_numerator, edit.fps_denominator);
}

std::optional<RunningOutputsNote> running_outputs_note(const std::vector<std::string>& blocking_names,
                                                       const std::vector<std::string>& ndi_outputs) {
    // Blocking outputs are told first: while one runs Apply is off, and the promise to pause NDI
    // would not hold.
    if (!blocking_names.empty())
        return RunningOutputsNote{
            fmt::format("Editing disabled — stop these manually first, OBS refuses video setting changes while "
                        "they're running: {}.",
                        fmt::join(blocking_names, ", ")),
            true};
    if (!ndi_outputs.empty())
        return RunningOutputsNote{
            fmt::format("{} is active (Main Audio Out's real metering depends on it) — Apply will briefly pause it, "
                        "apply the change, then resume it automatically.",
                        fmt::join(ndi_outputs, ", ")),
            false};
    return std::nullopt;
}

}  // namespace app
