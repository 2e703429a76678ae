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

// A picture the panel draws: its texture and size in pixels.
struct PanelPicture {
    void* texture = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct PtzPanelView {
    bool focus_map_run_on = false;
    std::size_t focus_map_done = 0;
    std::size_t focus_map_total = 0;
    bool focus_sweep_on = false;  // an autofocus sweep of this shot runs
    std::uint64_t focus_sweep_frames = 0;
    std::array<std::optional<PanelPicture>, 5> slot_pictures{};
    std::optional<PanelPicture> live_picture;
    const std::vector<std::uint16_t>* focus_map = nullptr;  // of the shown slot
    // The camera's last report; none while it has not reported (or failed): no panel then.
    std::optional<ptz::PtzCameraState> state;
    std::uint16_t zoom_shown = 1;
    std::uint16_t zoom_min = 100;
    std::uint16_t zoom_max = 200;
    std::uint16_t zoom = 100;
    float pan = 0;
    float tilt = 0;
    std::pair<float, float> zoom_position{0.5f, 0.5f};
    std::optional<std::uint16_t> lens_focus;  // none: autofocus
    std::optional<std::uint8_t> cue_slot;
    std::optional<std::uint8_t> shown_slot;  // none: the presets view
    bool live = false;
    bool moving_live = false;
    bool focus_map_exists = false;
    bool wide = false;
    std::string device_id;
    ShotId shot;
    ptz::UsbCameraId camera;
};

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

// Where the panel's parts were drawn, for the guided tour, in this order.
enum class PtzTarget {
    this_cue, presets, home, preset_1, preset_2, preset_3, preset_4, new_preset, name, picture, pad, zoom, focus,
    save, reset, move_live, count
};

struct PanelRect {
    ImVec2 min, max;
};

struct LensAuto {};
using LensCommand = std::variant<LensAuto, std::uint16_t>;

struct PtzPanelReport {
    std::array<std::optional<PanelRect>, std::size_t(PtzTarget::count)> targets{};
    std::optional<std::string> status;
    std::optional<std::pair<float, float>> aim;
    std::optional<std::pair<float, float>> zoom_position;
    std::optional<std::uint16_t> zoom;
    std::optional<LensCommand> lens;
    float body_width = 0;
    std::optional<std::uint8_t> use_slot_for_cue;
    std::optional<std::uint8_t> keep_focus_map;
    std::optional<std::uint8_t> forget_picture;
    std::optional<std::uint8_t> move_to_slot;
    std::optional<std::uint8_t> edit_target;
    bool map_focus = false;
    std::optional<std::uint8_t> find_focus;  // the slot shown, whose focus box the sweep judges
    bool stop_find_focus = false;
    bool restore_focus = false;
    bool close_editor = false;
    bool toggle_live_lock = false;
    std::uint8_t presets_named = 0;
    // The slot Save stored into this frame.
    std::optional<std::uint8_t> saved;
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
