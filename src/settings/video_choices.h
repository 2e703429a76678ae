#pragma once
// The choices offered for OBS's video: the output (scaled) sizes that fit a canvas, and the
// standard frame rates with the text by which a frame rate is shown.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

struct OutputSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const OutputSize&) const = default;
};

struct FrameRate {
    std::string_view label;
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 1;
};

// In the order they are offered.
inline constexpr std::array<FrameRate, 10> standard_frame_rates = {{
    {"60", 60, 1},
    {"59.94", 60000, 1001},
    {"50", 50, 1},
    {"48", 48, 1},
    {"30", 30, 1},
    {"29.97", 30000, 1001},
    {"25", 25, 1},
    {"24", 24, 1},
    {"23.976", 24000, 1001},
    {"20", 20, 1},
}};

// The canvas divided by 1.0, 1.25 … 3.0, each side rounded and made even; sizes of a side of
// 1 or less left out, each size once. Empty for a canvas with a side of 0.
std::vector<OutputSize> output_scale_choices(std::uint32_t canvas_width, std::uint32_t canvas_height);

// A standard rate's label; any other rate as numerator ÷ denominator with three decimals; "—"
// for a denominator of 0.
std::string fps_choices(std::uint32_t numerator, std::uint32_t denominator);

}  // namespace settings
