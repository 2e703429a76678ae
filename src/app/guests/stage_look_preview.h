#pragma once
// The live stage as its look makes it, drawn in the side panel without OBS: the person who fills
// the picture, the other one in the corner box cut to its mask, the two name bands, a hint while
// no guest is in view, and under it the Library's banner-shaped pictures that can go behind the
// names. The Live guest looks tab owns the state; this only draws and reports.
#include "app/ui/still_texture.h"
#include "app/ui/banner_editors.h"
#include "settings/stage_looks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

inline constexpr const char* stage_hint_build = "Grey boxes stand in for the host and the guest";
inline constexpr const char* stage_hint_show = "Click a guest's tile to see them here";

struct StageLookPreviewInputs {
    float width = 0, height = 0;
    std::uint32_t canvas_w = 1920, canvas_h = 1080;
    const settings::LiveStage* stage = nullptr;  // the look; the preview works on a copy
    bool portrait = false;                       // the 9:16 picture's places instead of the canvas's
    bool guest_main = false;                     // the guest fills the picture, the host sits in the box
    std::optional<StillTexture> main_picture, boxed_picture;
    std::optional<std::string> guest_name;       // none: no guest in view
    bool build_mode = true;
    int box_frame_mode = 0;     // as paint_box_frame takes it
    bool band_picked = false;   // the lower-third band is outlined as grabbed
    const char* caption = nullptr;
    // The pointer on the preview's area (the last item); true when the stage changed.
    std::function<bool(float x, float y, float w, float h)> pointer;
    // A name band at w × h points in the look.
    std::function<std::optional<StillTexture>(const std::string& name, std::uint32_t w, std::uint32_t h)> band;
    // The banner row: none, or the Library's banner-shaped pictures and the one behind the names.
    const std::vector<BannerPictureEntry>* banners = nullptr;
    std::optional<std::string> banner_chosen;
};

struct StageLookPreviewReport {
    bool changed = false;                       // the pointer changed the stage
    std::optional<std::string> banner_picked;   // a banner tile clicked: its path
};

void stage_look_preview(const StageLookPreviewInputs& in, StageLookPreviewReport& report);

// A banner tile's size under a preview `width` wide: half the row less the spacing and a
// scroll bar's room, and a fifth of that high (18 at least).
std::pair<float, float> banner_tile_size(float width, float item_spacing);
// The tiles in one row; a click on one other than `chosen` writes its path into `picked`.
void banner_tiles(const std::vector<BannerPictureEntry>& pictures, const std::optional<std::string>& chosen,
                  float tile_w, float tile_h, std::optional<std::string>& picked);

// "Corners:" and its slider over 0 … 0.5, shown enabled only when `enabled`; a change sets `changed`.
void stage_corners_row(bool enabled, float& corners, bool& changed, float slider_width = 140);

}  // namespace app
