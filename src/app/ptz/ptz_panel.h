#pragma once
// The PTZ camera panel of one camera shot: in the presets view, Home and the presets as picture
// tiles (a click makes one this cue's, ✎ edits it, a right click opens its menu); in the editor
// view, the camera's picture with the zoomed frame and the focus click, the pan/tilt pad, the
// zoom strip, the focus row and Save or Cancel. An immediate-mode panel: it draws what the view
// says and reports what the operator did; the host carries the report out. Only Save, Clear, the
// name fields and the focus click change the shot's slot fields, which the host lends it.
//
//     auto report = app::ptz_panel(view, app::PtzSlotFields::of(shot));
//     if (report.aim) camera_moves.aim(camera, report.aim->first, report.aim->second);
#include "app/desk_hooks/ptz_panel_view.h"
#include "show_records/live/shot_id.h"
#include "ptz/camera_id.h"
#include "ptz/ptz_thread.h"
#include "show_records/shot_record.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app {

// The shot's slot fields, lent to the panel for one frame.
struct PtzSlotFields {
    std::array<std::optional<show::Pair>, 4>& presets;
    std::optional<show::Pair>& home;
    std::array<std::string, 5>& names;
    std::array<std::optional<std::uint16_t>, 5>& focus;
    std::array<std::optional<std::uint16_t>, 5>& zoom;
    std::array<std::optional<show::Pair>, 5>& zoom_at;
    std::array<std::optional<show::Quad>, 5>& focus_box;
    std::array<bool, 5>& focus_oval;
    static PtzSlotFields of(show::ShotSettings& shot) {
        return {shot.ptz_presets, shot.ptz_home,     shot.ptz_names,     shot.ptz_focus,
                shot.ptz_zoom,    shot.ptz_zoom_at, shot.ptz_focus_box, shot.ptz_focus_oval};
    }
};

// Draws the panel into the window's remaining space.
PtzPanelReport ptz_panel(const PtzPanelView& view, PtzSlotFields fields);

// The presets view's tiles: Home, each preset that holds an aim, then the first empty preset as
// the "+ New preset" tile (none when all four hold one).
struct PtzTile {
    std::uint8_t slot = 0;
    bool is_new = false;
    bool operator==(const PtzTile&) const = default;
};
std::vector<PtzTile> ptz_preset_tiles(const std::array<std::optional<show::Pair>, 4>& presets);

// An aim clamped to the camera's ranges and snapped to its step (at least 0.01°).
std::pair<float, float> ptz_clamped_aim(const ptz::PtzCameraState& state, float pan, float tilt);
// The zoom a point of the strip stands for: a share of the strip's height from its bottom.
std::uint16_t ptz_strip_zoom(float share_from_bottom, std::uint16_t zoom_min, std::uint16_t zoom_max);

}  // namespace app
