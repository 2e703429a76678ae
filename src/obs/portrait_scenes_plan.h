#pragma once
// What a portrait scene is built from: small values, no OBS types.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace obs {

inline constexpr float portrait_frame_width = 1080.0f;
inline constexpr float portrait_frame_height = 1920.0f;

// "Korvane B · Portrait" for the B side (true), else "Korvane A · Portrait".
std::string portrait_scene(bool side);

// One picture of a portrait plan; the first item of a plan is the bottom-most.
struct PortraitPlanItem {
    std::string source;
    std::optional<std::string> image_file;  // an "image_source" input of that name shows this file
    std::optional<std::string> page_file;   // a "browser_source" input of that name shows this page
    std::array<float, 4> frame_rect{};       // x, y, width, height in the 1080 × 1920 frame
    std::array<float, 4> visible_part{0, 0, 1, 1};  // left, top, right, bottom fractions of the source
    bool operator==(const PortraitPlanItem&) const = default;
};
using PortraitPlan = std::vector<PortraitPlanItem>;

}  // namespace obs
