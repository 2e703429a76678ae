#include "app/onboarding/preflight_video_rules.h"

#include <fmt/format.h>

#include <numeric>

namespace app {

std::string aspect_ratio_text(std::uint32_t width, std::uint32_t height) {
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

}  // namespace app
