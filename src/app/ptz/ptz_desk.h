#pragma once
// The PTZ cameras in the window: the camera moves (the "ptz" thread, the placeholders, the
// covered TAKE) and their frame, and a camera shot's PTZ panel in Build's Properties and the
// Feeds tab: the view it draws from (the camera's report, its last aim and lens, the open cue's
// slot, the pictures), and what its report does (the camera's moves, lens and focus map, this
// cue's slot, the shot's zoom). What only the rest of the window knows (the monitors' rings and
// textures, on-air rules, the tour's tally) it asks of PtzHooks.
//
//     app::PtzDesk ptz(context, show, staging, cues, std::move(ptz_hooks));
//     ptz.ptz_section(shot);  // in Properties
//     ptz.ptz_upkeep();       // every frame
#include "app/desk_hooks/monitor_port.h"
#include "app/desk_hooks/ptz_port.h"
#include "app/ptz/ptz_panel.h"
#include "show_records/live/layers.h"
#include "ptz/ptz_thread.h"
#include "app/status_line.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace obs {
struct UiEvent;
}

namespace app {

class CameraMoves;
class CameraMovesObs;
class CuePort;
class DeskContext;
class ShowModel;
class StagingPort;
class TextureHost;

class PtzHooks {
public:
    virtual ~PtzHooks() = default;
    // Streaming, recording, or rehearsing with on-air rules.
    virtual bool on_air_rules() const = 0;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // The camera moves are made: the staging desk's PTZ answers go to them.
    virtual void camera_moves_started(CameraMoves& moves) = 0;
    // The monitors: when the ring of the bus last had a frame (none while the monitors were
    // never made), the bus's texture, and the textures panels draw from.
    virtual std::optional<Clock::time_point> ring_frame_at(MonitorBus bus) = 0;
    virtual std::optional<void*> monitor_texture(MonitorBus bus) = 0;
    virtual TextureHost& textures() = 0;
    // The guided tour counts the presets the operator named.
    virtual void note_presets_named(std::uint8_t count) = 0;
};

class PtzDesk : public PtzPort {
public:
    PtzDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, std::unique_ptr<PtzHooks> hooks);
    ~PtzDesk();

    // What the camera moves know, to read; the rest of the window moves them through the
    // operations below.
    const CameraMoves& camera_moves() const { return *camera_moves_; }
    const PtzCameraEntry* camera_entry(const ptz::UsbCameraId& camera) const override;
    bool camera_on_air(const std::string& device) const override;
    bool camera_unlocked(const std::string& device) const override;
    std::optional<std::pair<float, float>> last_aim(const ptz::UsbCameraId& camera) const override;
    std::optional<float> camera_focus_now(const ptz::UsbCameraId& camera) const override;
    const std::map<std::string, std::array<float, 4>>& live_windows() const override;
    // OBS's answers for the moves; true: taken.
    bool take_camera_event(obs::UiEvent& event);
    // A cue's preset: the camera moves there, its focus is searched, its still taken once the
    // camera got there; its placeholder stands in Preview for a camera on air (true: it does).
    void send_ptz_move(const ptz::UsbCameraId& camera, const Shot& shot, std::uint8_t slot);
    void start_ptz_focus_search(const ShotId& shot, std::uint8_t slot);
    void slot_still_due(const ShotId& shot, std::uint8_t slot, std::chrono::milliseconds delay);
    bool stage_placeholder(const ShotId& shot, std::uint8_t slot) override;
    // The PTZ editor of Build's Properties on a shot's slot; its preset edit ends.
    void open_ptz_editor(const ShotId& shot, std::uint8_t slot);
    void end_preset_edit();
    void aim(const ptz::UsbCameraId& camera, float pan, float tilt);
    void start_focus_map(const ShotId& shot, std::uint8_t slot);
    // The monitors' clicks: a focus that goes with the TAKE, or is glided to now; a live move's
    // glide and its end; the lens sent.
    void set_focus_at_take(const ShotId& shot, const ptz::UsbCameraId& camera, std::uint16_t focus) override;
    void clear_focus_at_take() override;
    void start_focus_glide(const ptz::UsbCameraId& camera, float to) override;
    void start_live_glide(LiveMoveGlide glide) override;
    void end_live_moves() override;
    void send_lens(const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus) override;
    // Every command sent to a camera is shown to `watch` too (korvane-dev prints them).
    void watch_commands(std::function<void(const ptz::PtzCommand&)> watch);
    // Makes the camera moves over OBS's handle (or a stand-in that says what isn't reached).
    void start_camera_moves();
    // OBS was lost: what the moves knew of its placeholders and TAKE goes.
    void forget_obs_state();
    // The PTZ cameras' frame.
    void ptz_upkeep();
    // A camera shot's PTZ panel in Build's Properties: its presets, or the slot it edits; false
    // when the shot has no camera the PTZ thread reported with pan and tilt.
    bool ptz_section(Shot& shot) override;
    // The panel's view of the shot's camera (wide: the Feeds tab's layout), none while the camera
    // hasn't reported pan and tilt; the panel drawn from it, its report carried out.
    std::optional<PtzPanelView> ptz_panel_view(Shot& shot, bool wide) override;
    PtzPanelReport ptz_panel_for(Shot& shot, const PtzPanelView& view) override;
    std::array<std::optional<PanelPicture>, 5> ptz_slot_pictures(const Shot& shot);
    std::optional<PanelPicture> ptz_live_picture(const Shot& shot) override;
    // What the PTZ panel reported for the shot; `slots_changed`: its slot fields were edited.
    void apply_ptz_panel_actions(const PtzPanelReport& report, Shot& shot, const ptz::UsbCameraId& camera,
                                 bool slots_changed);
    void set_ptz_zoom(Shot& shot, float zoom, show::Pair centre);
    // The input a fresh frame of a monitor ring shows alone, and which ring.
    std::optional<MonitorBus> ring_frame_of_input(const std::string& input);

private:
    DeskContext& context_;
    ShowModel& show_;
    StagingPort& staging_;
    CuePort& cues_;
    std::unique_ptr<PtzHooks> hooks_;
    std::unique_ptr<CameraMovesObs> camera_moves_obs_;
    std::unique_ptr<CameraMoves> camera_moves_;  // after the OBS side it sends through
};

}  // namespace app
