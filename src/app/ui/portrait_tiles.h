#pragma once
// The tall (9:16) picture as a stack of tiles, bottom first: which boxes of the layout groups and
// which plain rows get a tile in Build, Preview or Program, and where each shot's pictures sit,
// cropped and panned, inside its box. Composed from the stills the App holds; nothing asks OBS.
#include "app/ui/picture_geometry.h"
#include "app/ui/portrait_edit.h"
#include "app/ui/portrait_plan.h"
#include "app/show/shot_pictures.h"
#include "app/show/staging_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class ShowModel;
struct Shot;

// One tile of the tall picture; rectangles are (left, top, right, bottom) fractions of the frame.
struct PortraitTile {
    std::optional<std::array<float, 4>> backing;  // the first picture covering the box, behind the tile
    std::string label;
    std::vector<PlanTileLayer> layers;  // drawn first to last
    std::optional<std::string> scroll_page;
    std::optional<std::string> placeholder;  // an empty box in Build: its label
    std::array<float, 4> box{0, 0, 1, 1};
    std::size_t row = 0;
    bool pannable = false;
    std::array<float, 2> pan{0, 0};
    std::array<float, 2> pan_range{0, 0};
    PortraitTarget target;
    bool explicit_box = false;
    std::uint8_t fill_state = 2;  // 2: not a picture kind; 1: gap fill Fill; 0: otherwise
    show::GapFill gap = show::GapFill::Blurred;  // what fills the box where the picture does not reach
};

// What the tiles are composed from besides the show.
struct TileSources {
    const InputStills* stills = nullptr;
    const std::map<ShotId, std::pair<std::uint32_t, std::uint32_t>>* source_sizes = nullptr;
    float canvas_w = 1920;  // the OBS canvas
    float canvas_h = 1080;
    // The generated scroll page of a scrolling text, when one is known.
    std::function<std::optional<std::string>(const Shot&)> scroll_page;
};

// One box's tile.
struct TileRequest {
    const Shot* shot = nullptr;  // none for an empty box
    std::size_t row = 0;
    std::string box_label;
    TileSlot slot;
    std::optional<std::array<float, 4>> explicit_box;
    std::array<float, 2> pan{0, 0};
    show::GapFill gap = show::GapFill::Blurred;
    PortraitTarget target;
    bool live = false;  // Preview or Program: an empty box gives no tile
    std::uint32_t stacking = 0;
    bool badge = false;
};

// The tall frame: W the smaller canvas side, H = W × 16 / 9.
std::pair<float, float> portrait_frame(float canvas_w, float canvas_h);

std::optional<PortraitTile> shot_tile(const TileSources& sources, const TileRequest& request);

// The whole stack for a picture mode.
std::vector<PortraitTile> picture_tiles(const ShowModel& model, const GroupStagingState& groups,
                                        const TileSources& sources, PictureMode mode);

// The plan's view of a tile stack.
std::vector<PlanTile> plan_tiles(const std::vector<PortraitTile>& tiles);

}  // namespace app
