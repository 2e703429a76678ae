#pragma once
// What other desks ask of the PTZ desk: what it knows of each USB camera (its report, its last
// aim and focus, whether it is live or unlocked), the live moves' windows, a camera shot's PTZ
// panel (Build's Properties draws it whole, the Feeds tab from a view of its own), and the moves
// the monitors' clicks make (placeholders, focus at the TAKE or glided, live glides, lens).
#include "app/desk_hooks/ptz_panel_view.h"
#include "app/show/obs_port.h"
#include "app/show/staging_state.h"
#include "show_records/live/layers.h"
#include "ptz/camera_id.h"
#include "ptz/ptz_thread.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace app {

// What the App knows of one camera.
struct CameraWatching {};
struct CameraFailed {
    std::string message;
    bool shown = false;
};
using PtzCameraEntry = std::variant<ptz::PtzCameraState, CameraWatching, CameraFailed>;

// A digital move of a live camera's picture gliding over 1.5 s, with the focus along when asked.
struct LiveMoveGlide {
    std::string input;
    SceneSide side = false;
    ObsItemId item = 0;
    StagingClock::time_point start;
    std::array<float, 4> from{0, 0, 1, 1};  // x, y, width, height as parts of the source
    std::array<float, 4> to{0, 0, 1, 1};
    std::optional<ptz::UsbCameraId> camera;
    std::optional<std::pair<float, float>> focus;  // from, to
    bool end_when_done = false;
    bool autofocus_when_done = false;
};

class PtzPort {
public:
    virtual ~PtzPort() = default;

    // The cameras.
    // What the App knows of the camera; none for a camera the PTZ thread never named.
    virtual const PtzCameraEntry* camera_entry(const ptz::UsbCameraId& camera) const = 0;
    // The camera of a device identifier is live: Program is on air and shows a camera shot of it.
    virtual bool camera_on_air(const std::string& device) const = 0;
    // Unlocked for aiming while live.
    virtual bool camera_unlocked(const std::string& device) const = 0;
    // The last aim sent to the camera (or the position of its first report).
    virtual std::optional<std::pair<float, float>> last_aim(const ptz::UsbCameraId& camera) const = 0;
    // The camera's focus now: the manual value last sent, else the one it reported.
    virtual std::optional<float> camera_focus_now(const ptz::UsbCameraId& camera) const = 0;
    // The window each live-moved input shows now.
    virtual const std::map<std::string, std::array<float, 4>>& live_windows() const = 0;

    // A camera shot's PTZ panel in Build's Properties: its presets, or the slot it edits; false
    // when the shot has no camera the PTZ thread reported with pan and tilt.
    virtual bool ptz_section(Shot& shot) = 0;
    // The panel's view of the shot's camera (wide: the Feeds tab's layout), none while the camera
    // hasn't reported pan and tilt; the camera's live picture; the panel drawn from the view, its
    // report carried out.
    virtual std::optional<PtzPanelView> ptz_panel_view(Shot& shot, bool wide) = 0;
    virtual std::optional<PanelPicture> ptz_live_picture(const Shot& shot) = 0;
    virtual PtzPanelReport ptz_panel_for(Shot& shot, const PtzPanelView& view) = 0;

    // The monitors' clicks: the placeholder of a camera live in Program staged again; a focus
    // that goes with the TAKE, or is glided to now; a live move's glide and its end; the lens sent.
    virtual bool stage_placeholder(const ShotId& shot, std::uint8_t slot) = 0;
    virtual void set_focus_at_take(const ShotId& shot, const ptz::UsbCameraId& camera, std::uint16_t focus) = 0;
    virtual void clear_focus_at_take() = 0;
    virtual void start_focus_glide(const ptz::UsbCameraId& camera, float to) = 0;
    virtual void start_live_glide(LiveMoveGlide glide) = 0;
    virtual void end_live_moves() = 0;
    virtual void send_lens(const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus) = 0;
};

}  // namespace app
