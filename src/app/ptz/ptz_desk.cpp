// The PTZ desk: the camera moves it makes over OBS's handle and their frame.
#include "app/ptz/ptz_desk.h"

#include "app/controllers.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_context.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/camera_moves_on_obs.h"
#include "app/desk_hooks/staging_port.h"

#include "diagnostics/log.h"
#include "ptz/ptz_thread.h"

namespace {

// Without an OBS control handle nothing reaches OBS; each kind of request says so once.
class CameraMovesWithoutObs final : public app::CameraMovesObs {
public:
    bool is_connected() const override { return false; }
    bool program_is_b() const override { return false; }
    // With no OBS to ask, the canvas is given a fixed size.
    std::pair<double, double> canvas_size() const override { return {1920, 1080}; }
    void place_ptz_placeholder(app::ShotId, std::uint64_t, app::ObsItemId,
                               std::shared_ptr<const std::vector<std::uint8_t>>, std::string) override {
        refuse("PTZ placeholders in OBS");
    }
    void remove_ptz_placeholders(app::ShotId) override { refuse("PTZ placeholders in OBS"); }
    void load_light_sweep(std::string) override { refuse("The light sweep in OBS"); }
    // The one request that is dropped without a log line.
    void stinger(bool) override {}
    void queue_transition_duration(std::uint64_t) override { refuse("The transition duration in OBS"); }
    // Uses the same words as slot_still and focus_still, so the three share a single log line.
    void settle_still(std::string) override { refuse("Camera stills from OBS"); }
    void aim_stand_in(std::vector<std::string>, float, float) override { refuse("The simulated camera's aim in OBS"); }
    void camera_to_4k(std::string, std::vector<app::Shot>) override { refuse("Camera capture in 4K"); }
    void live_move(std::string, app::SceneSide, app::ObsItemId) override { refuse("Live camera moves in OBS"); }
    void slot_still(std::string, app::ShotId, std::uint8_t) override { refuse("Camera stills from OBS"); }
    void focus_still(std::string) override { refuse("Camera stills from OBS"); }
    void end_live_move(std::string, app::SceneSide, app::ObsItemId, std::optional<std::array<float, 4>>) override {
        refuse("Live camera moves in OBS");
    }

private:
    void refuse(const std::string& what) {
        // insert reports true only for a text not yet in the set, so a request repeated many times
        // is logged once. The set lives as long as this object.
        if (said_.insert(what).second) diagnostics::log(what + " is not available in this build yet");
    }
    std::set<std::string> said_;
};

}  // namespace

// CameraMoves is not made here: start_camera_moves has to run first, because the methods below use
// camera_moves_ without a null check.
app::PtzDesk::PtzDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, std::unique_ptr<PtzHooks> hooks)
    : context_(context), show_(show), staging_(staging), cues_(cues), hooks_(std::move(hooks)) {}

// Defaulted here, where camera_moves.h is included, since a unique_ptr needs the complete type to
// delete what it owns.
app::PtzDesk::~PtzDesk() = default;

// Gives a pointer to the stored entry, not a copy, and null for a camera that has no state yet.
// Look it up again rather than keeping the pointer.
const app::PtzCameraEntry* app::PtzDesk::camera_entry(const ptz::UsbCameraId& camera) const {
    const auto& states = camera_moves_->camera_states();
    const auto entry = states.find(camera);
    return entry == states.end() ? nullptr : &entry->second;
}

bool app::PtzDesk::camera_on_air(const std::string& device) const { return camera_moves_->camera_on_air(device); }

// Unlocking is kept by device string, while the camera states above are found by UsbCameraId.
bool app::PtzDesk::camera_unlocked(const std::string& device) const {
    return camera_moves_->unlocked_cameras.contains(device);
}

std::optional<std::pair<float, float>> app::PtzDesk::last_aim(const ptz::UsbCameraId& camera) const {
    return camera_moves_->last_aim(camera);
}

std::optional<float> app::PtzDesk::camera_focus_now(const ptz::UsbCameraId& camera) const {
    return camera_moves_->camera_focus_now(camera);
}

// A reference to the map that the live moves change: a glide step rewrites or erases its input's
// window, and end_live_moves empties the map. Copy what must outlast those calls.
const std::map<std::string, std::array<float, 4>>& app::PtzDesk::live_windows() const {
    return camera_moves_->live_windows;
}

void app::PtzDesk::start_camera_moves() {
    if (auto* handle = context_.obs_control().handle()) camera_moves_obs_ = app::camera_moves_on_handle(*handle);
    else camera_moves_obs_ = std::make_unique<CameraMovesWithoutObs>();
    // The time, the on-air rules and the mode are passed as functions, so CameraMoves gets the
    // current value at each call. They capture this, so the desk must stay where it is while
    // CameraMoves can call them.
    camera_moves_ = std::make_unique<app::CameraMoves>(
        show_, staging_, *camera_moves_obs_, ptz::start(ptz::system_cameras()),
        [this] { return context_.now(); }, [this] { return hooks_->on_air_rules(); },
        [this] { return context_.mode() == app::AppMode::Build; });
    // Called once camera_moves_ is set, so the hook can already use the desk's other methods;
    // fresh_ring_frame is filled in only after it returns.
    hooks_->camera_moves_started(*camera_moves_);
    // The camera picture needs no stills while a monitor ring shows the camera alone.
    camera_moves_->fresh_ring_frame = [this](const std::string& input) { return ring_frame_of_input(input).has_value(); };
}

void app::PtzDesk::ptz_upkeep() {
    // Runs before gliding() is asked, so the answer takes this frame's work into account.
    camera_moves_->upkeep();
    // A glide moves a little every frame: the next frame comes at once.
    if (camera_moves_->gliding()) hooks_->request_repaint_after(std::chrono::milliseconds(0));
}

void app::PtzDesk::forget_obs_state() { camera_moves_->forget_obs_state(); }

// The event goes on by mutable reference, so don't count on its contents being unchanged
// afterwards.
bool app::PtzDesk::take_camera_event(obs::UiEvent& event) { return camera_moves_->take_event(event); }

void app::PtzDesk::send_ptz_move(const ptz::UsbCameraId& camera, const Shot& shot, std::uint8_t slot) {
    camera_moves_->send_ptz_move(camera, shot, slot);
}

void app::PtzDesk::start_ptz_focus_search(const ShotId& shot, std::uint8_t slot) {
    camera_moves_->start_ptz_focus_search(shot, slot);
}

void app::PtzDesk::slot_still_due(const ShotId& shot, std::uint8_t slot, std::chrono::milliseconds delay) {
    camera_moves_->slot_still_due(shot, slot, delay);
}

bool app::PtzDesk::stage_placeholder(const ShotId& shot, std::uint8_t slot) {
    return camera_moves_->stage_placeholder(shot, slot);
}

// An open editor is just this pair of shot and slot; end_preset_edit later closes it by its shot.
void app::PtzDesk::open_ptz_editor(const ShotId& shot, std::uint8_t slot) { camera_moves_->editor = {shot, slot}; }

void app::PtzDesk::end_preset_edit() {
    // Does nothing when no editor is open; the test also guards the access to the optional.
    if (camera_moves_->editor) camera_moves_->close_editor(camera_moves_->editor->first);
}

void app::PtzDesk::aim(const ptz::UsbCameraId& camera, float pan, float tilt) { camera_moves_->aim(camera, pan, tilt); }

void app::PtzDesk::start_focus_map(const ShotId& shot, std::uint8_t slot) { camera_moves_->start_focus_map(shot, slot); }

void app::PtzDesk::set_focus_at_take(const ShotId& shot, const ptz::UsbCameraId& camera, std::uint16_t focus) {
    camera_moves_->set_focus_at_take(shot, camera, focus);
}

void app::PtzDesk::clear_focus_at_take() { camera_moves_->clear_focus_at_take(); }

void app::PtzDesk::start_focus_glide(const ptz::UsbCameraId& camera, float to) { camera_moves_->start_focus_glide(camera, to); }

// The start time in the glide is overwritten with the current time, so callers need not set it. A
// glide still running is replaced, and its window stays where it last was.
void app::PtzDesk::start_live_glide(LiveMoveGlide glide) { camera_moves_->start_live_glide(std::move(glide)); }

// Drops the running glide and ends the move of each input in live_windows; with no windows nothing
// is sent to OBS.
void app::PtzDesk::end_live_moves() { camera_moves_->end_live_moves(); }

// An empty focus means autofocus, which is also how a glide with autofocus_when_done finishes.
void app::PtzDesk::send_lens(const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus) {
    camera_moves_->send_lens(camera, focus);
}

// There is one watcher at a time, and a new one replaces the last. It is stored in CameraMoves, so
// set it after start_camera_moves.
void app::PtzDesk::watch_commands(std::function<void(const ptz::PtzCommand&)> watch) {
    camera_moves_->on_command = std::move(watch);
}
