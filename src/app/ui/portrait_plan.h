#pragma once
// The portrait picture plan: a stack of portrait tiles turned into the flat list of sources,
// pixel rectangles in the 1080 × 1920 frame and visible parts that a portrait scene shows,
// with the show's portrait background colour under everything.
#include "obs/portrait_scenes_plan.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

using PortraitPlanEntry = obs::PortraitPlanItem;
using PortraitPlan = obs::PortraitPlan;

// Which picture a plan is of: the one being built, Preview or Program.
enum class PictureMode : std::uint8_t { Build = 0, Preview = 1, Program = 2 };

// One picture of a tile: the OBS input it stands for, its rectangle in the frame and the part of
// the source it shows (left, top, right, bottom fractions).
struct PlanTileLayer {
    std::string input;
    std::array<float, 4> rect{};
    std::array<float, 4> window{0, 0, 1, 1};
};

// A tile of the portrait picture as the plan reads it: its box (left, top, right, bottom
// fractions of the frame), its row, its layers bottom first, and a scrolling text's page.
struct PlanTile {
    std::array<float, 4> box{0, 0, 1, 1};
    std::size_t row = 0;
    std::vector<PlanTileLayer> layers;
    std::optional<std::string> scroll_page;
};

inline constexpr const char* portrait_background_source = "Korvane Portrait Background";

// The plan of a tile stack. `side_input` may rename a layer's input for the scene side (a shot
// shown through the shared view takes that side's view input); `background_png` is the rendered
// background colour, put first when given.
PortraitPlan portrait_plan_from_tiles(const std::vector<PlanTile>& tiles,
                                      const std::function<std::optional<std::string>(std::size_t row,
                                                                                     const std::string& input)>& side_input,
                                      const std::optional<std::string>& background_png);

}  // namespace app
