#pragma once
// What a camera shot's PTZ panel draws from and what it reports, as the desks that show the
// panel (Build's Properties, the Feeds tab) hand them to the PTZ desk and read them back.
#include "show_records/live/shot_id.h"
#include "ptz/camera_id.h"
#include "ptz/ptz_thread.h"

#include <imgui.h>

#include <array>
#include <cstddef>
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

}  // namespace app
