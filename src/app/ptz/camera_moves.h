#pragma once
// The App's side of the PTZ cameras: what the "ptz" thread reported of each camera, the Preview
// placeholders that stand in for a camera live in Program, the moves sent at and after a TAKE,
// and the covered TAKE (the light sweep closes, the cut happens under it, the cameras move, and
// it opens once their pictures have settled). Runs on the UI thread; `upkeep` once per frame.
//
//     app::CameraMoves moves(model, desk, obs, ptz::start(ptz::system_cameras()), clock, on_air);
//     moves.stage_placeholder(shot, 1);   // the camera is live in Program
//     moves.upkeep();                     // every frame
#include "app/ptz/focus_check.h"
#include "app/ptz/focus_map_run.h"
#include "app/ptz/focus_sweep.h"
#include "app/ptz/light_sweep_page.h"
#include "app/ptz/settle_check.h"
#include "app/show/kept_for_revision.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/camera_moves_port.h"
#include "app/desk_hooks/ptz_port.h"
#include "app/desk_hooks/staging_port.h"
#include "obs/ui_event.h"
#include "ptz/ptz_thread.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace app {

// What the PTZ work asks of OBS; the OBS handle's jobs in the program, a recorder in scenarios.
class CameraMovesObs {
public:
    virtual ~CameraMovesObs() = default;
    virtual bool is_connected() const = 0;
    virtual bool program_is_b() const = 0;
    // OBS's canvas (width, height).
    virtual std::pair<double, double> canvas_size() const = 0;
    virtual void place_ptz_placeholder(ShotId shot, std::uint64_t generation, ObsItemId camera_item,
                                       std::shared_ptr<const std::vector<std::uint8_t>> still, std::string caption) = 0;
    virtual void remove_ptz_placeholders(ShotId shot) = 0;
    virtual void load_light_sweep(std::string page) = 0;
    // The light sweep's "in" (close over the picture) or "out" (open); sent only while connected.
    virtual void stinger(bool in) = 0;
    virtual void queue_transition_duration(std::uint64_t milliseconds) = 0;
    // A grey still 160 pixels wide of the input, answered by PtzSnapshotPng.
    virtual void settle_still(std::string input) = 0;
    // The simulated camera's inputs show the window of the new pose.
    virtual void aim_stand_in(std::vector<std::string> inputs, float pan, float tilt) = 0;
    // The camera input's capture at 3840 × 2160 (its shots as OBS builds them).
    virtual void camera_to_4k(std::string input, std::vector<Shot> shots) = 0;
    // The input's live-move crop and scale filters, on its item in a show scene.
    virtual void live_move(std::string input, SceneSide side, ObsItemId item) = 0;
    // A PNG 1280 wide of the input, answered by PtzSnapshot with the shot and slot.
    virtual void slot_still(std::string input, ShotId shot, std::uint8_t slot) = 0;
    // A JPEG 1280 wide at quality 92, answered by PtzFocusStill (or never, when it fails).
    virtual void focus_still(std::string input) = 0;
    // The input's live move shows `window` (x, y, width, height as parts of the source); none
    // turns the live-move filters off.
    virtual void end_live_move(std::string input, SceneSide side, ObsItemId item,
                               std::optional<std::array<float, 4>> window) = 0;
};

struct PtzCoverItem {
    std::string input;
    std::optional<obs::GreyPicture> last_still;
    StagingClock::time_point next_still_at;
    std::optional<StagingClock::time_point> still_since;
    bool moved = false;
    bool still_asked = false;
};

struct PtzTakeCover {
    std::vector<PtzCoverItem> items;
    StagingClock::time_point closes_at;
    std::optional<StagingClock::time_point> cut_at;
    // OBS's report that the cut was made: the cameras' stills are compared from here.
    std::optional<StagingClock::time_point> cut_done_at;
    std::optional<StagingClock::time_point> opened_at;
    std::uint64_t saved_transition_ms = 0;
    bool take_again = false;
};

// The last JPEG still of the camera whose picture a panel shows.
struct CameraPicture {
    std::string input;
    obs::StillPicture still;
    StagingClock::time_point at;
};

// A focus map made in Build, kept until the slot's next Save.
struct PendingFocusMap {
    ShotId shot;
    std::uint8_t slot = 0;
    std::vector<std::uint16_t> map;
};

class CameraMoves : public CameraMovesPort {
public:
    using Now = std::function<StagingClock::time_point()>;
    using Flag = std::function<bool()>;

    // `program_on_air`: streaming, recording or Program treated as on air; `in_build`: Build mode.
    CameraMoves(ShowModel& model, StagingPort& desk, CameraMovesObs& obs, ptz::PtzHandle ptz, Now now,
                Flag program_on_air, Flag in_build);

    // ---- placeholders -----------------------------------------------------------------------
    // Preview shows a placeholder for the camera shot instead of moving its camera, which is
    // live in Program; false when the shot has no item in the Preview scene.
    bool stage_placeholder(const ShotId& shot, std::uint8_t slot) override;
    // The camera of a device identifier is live: Program is on air and shows a camera shot of it.
    bool camera_on_air(const std::string& device) const;

    // ---- moves -------------------------------------------------------------------------------
    // Aims the camera at the shot's slot (when its pan and tilt are known) and sends the slot's focus.
    void send_ptz_move(const ptz::UsbCameraId& camera, const Shot& shot, std::uint8_t slot);
    // An aim of the panel: sent to the camera and kept as its last aim.
    void aim(const ptz::UsbCameraId& camera, float pan, float tilt);
    // The last aim sent to the camera (or the position of its first report).
    std::optional<std::pair<float, float>> last_aim(const ptz::UsbCameraId& camera) const;
    // A lens command (none: autofocus), kept as the camera's last lens value.
    void send_lens(const ptz::UsbCameraId& camera, std::optional<std::uint16_t> focus);
    // Sees every Aim and Lens command as it goes to the PTZ thread (korvane-dev prints them).
    std::function<void(const ptz::PtzCommand&)> on_command;
    // The PTZ editor of the shot closes: a focus map or focus check of it ends and sends the focus
    // back, and a finished map that waited for Save is dropped.
    void close_editor(const ShotId& shot);
    // After a TAKE: each camera of the placeholders it took that is now on Program goes to its
    // slot and ends on autofocus.
    void move_uncovered_cameras(const std::vector<std::pair<ShotId, std::uint8_t>>& moves);

    // ---- the covered TAKE --------------------------------------------------------------------
    bool cover_wanted() const;
    void start_cover();
    bool cover_running() const { return cover_.has_value(); }
    // Sweeping in: the TAKE's cut is still to come.
    bool covered_take_pending() const { return cover_ && !cover_->cut_at; }
    // Settling: a TAKE press opens the cover instead of being refused.
    bool cover_waits_for_take() const { return cover_ && cover_->cut_at && !cover_->opened_at; }
    void open_cover_on_take() {
        if (cover_waits_for_take()) cover_->take_again = true;
    }
    const std::optional<PtzTakeCover>& cover() const { return cover_; }
    // OBS made the TAKE's cut.
    void take_reached_obs();
    std::optional<StagingClock::time_point> light_sweep_ready() const { return light_sweep_ready_; }
    void set_light_sweep_ready(StagingClock::time_point at) override { light_sweep_ready_ = at; }
    std::optional<obs::GreyPicture> cover_still(const std::string& input) const override;

    // ---- every frame -------------------------------------------------------------------------
    // The camera reports, the placeholders, the covered TAKE and the watches.
    void upkeep() override;
    // The PTZ events of the OBS layer (placeholder placed, settle stills, the sweep loaded, slot
    // stills); false for every other event.
    bool take_event(obs::UiEvent& event) override;
    // OBS quit or the connection was lost: placeholders, cover, light sweep and the prepared
    // inputs start over.
    void forget_obs_state();

    // ---- focus -------------------------------------------------------------------------------
    // The camera just sent to the shot's slot tries values around the slot's saved focus.
    void start_ptz_focus_search(const ShotId& shot, std::uint8_t slot);
    const FocusChecks& focus_checks() const { return focus_checks_; }
    // The camera's focus now: the manual value last sent, else the one it reported.
    std::optional<float> camera_focus_now(const ptz::UsbCameraId& camera) const;
    // The focus moves to `to` over one second from where it is now.
    void start_focus_glide(const ptz::UsbCameraId& camera, float to);
    // A focus the next TAKE carries to a camera that is live on Program.
    void set_focus_at_take(const ShotId& shot, const ptz::UsbCameraId& camera, std::uint16_t focus) {
        focus_at_take_ = FocusAtTake{shot, camera, focus};
    }
    void clear_focus_at_take() { focus_at_take_.reset(); }
    // A focus map of the slot: the focus steps near to far and each area keeps its sharpest.
    void start_focus_map(const ShotId& shot, std::uint8_t slot);
    // Stopped before its end: the focus goes back to what it was.
    void stop_focus_map() { focus_maps_.stop_restoring(); }
    const FocusMapRuns& focus_maps() const { return focus_maps_; }
    // The autofocus sweep of the slot: the lens steps through the camera's range and ends at the
    // sharpest focus inside the slot's focus box, which the editor's Save then keeps.
    void start_focus_sweep(const ShotId& shot, std::uint8_t slot);
    // Stopped before its end: the focus goes back to what it was.
    void stop_focus_sweep() { focus_sweeps_.stop_restoring(); }
    const FocusSweeps& focus_sweeps() const { return focus_sweeps_; }
    std::optional<PendingFocusMap> pending_focus_map;

    // ---- live moves ---------------------------------------------------------------------------
    void start_live_glide(LiveMoveGlide glide);
    const std::optional<LiveMoveGlide>& live_glide() const { return live_glide_; }
    // The window each live-moved input shows now.
    std::map<std::string, std::array<float, 4>> live_windows;
    // Every live move ends: the glide stops and each moved input's filters go off.
    void end_live_moves();
    // A glide of the picture or the focus runs: the frame repaints at once.
    bool gliding() const { return live_glide_ || focus_glide_; }

    // ---- the camera picture ----------------------------------------------------------------
    // A panel shows the shot's camera this frame: its stills are asked while no ring frame of
    // the input is fresh.
    void want_camera_picture(const ShotId& shot) { picture_wanted_ = {shot, now_()}; }
    std::function<bool(const std::string& input)> fresh_ring_frame;
    std::optional<CameraPicture> camera_picture;
    // The camera shot and slot the PTZ editor of Build's Properties shows.
    std::optional<std::pair<ShotId, std::uint8_t>> editor;
    // The editor's texture of `camera_picture`, and the still it holds.
    void* picture_texture = nullptr;
    std::optional<StagingClock::time_point> picture_texture_of;
    // The preset tiles' textures of the slot pictures, by (input, slot), and the picture each holds.
    struct SlotTexture {
        void* texture = nullptr;
        const void* of = nullptr;
        std::uint32_t width = 0, height = 0;
    };
    std::map<std::pair<std::string, std::uint8_t>, SlotTexture> slot_textures;

    // A still of the shot's camera at the slot falls due after `delay`.
    void slot_still_due(const ShotId& shot, std::uint8_t slot, std::chrono::milliseconds delay);
    // Cameras unlocked for aiming while live; each locks again once it leaves Program.
    std::set<std::string> unlocked_cameras;
    const std::set<std::string>& prepared_inputs() const { return prepared_inputs_; }

    const std::map<ptz::UsbCameraId, PtzCameraEntry>& camera_states() const { return states_; }
    const std::map<ptz::UsbCameraId, std::optional<std::uint16_t>>& last_lens() const { return last_lens_; }
    // Slot pictures: the last still of an input at a slot.
    std::map<std::pair<std::string, std::uint8_t>, std::shared_ptr<const std::vector<std::uint8_t>>> slot_pictures;

private:
    void apply_camera_reports();
    void placeholder_upkeep();
    void cover_step();
    void open_cover(const char* reason, double seconds);
    void send_home(const ptz::UsbCameraId& camera);
    void watch_cameras();
    void prepare_camera_inputs();
    void take_slot_stills();
    void focus_glide_step();
    void live_glide_step();
    void focus_map_done(FocusMapResult result);
    // The camera a focus job of the shot's slot works on; none, the reason told after `job`,
    // when it has no manual focus or is live.
    struct FocusJobCamera {
        const Shot* shot = nullptr;
        ptz::UsbCameraId camera;
        std::uint16_t low = 0, high = 0;
        std::optional<std::uint16_t> before;  // the lens to go back to; none: autofocus
    };
    std::optional<FocusJobCamera> focus_job_camera(const ShotId& id, std::uint8_t slot, const char* job);
    std::optional<std::string> camera_picture_input() const;
    void ask_stills();
    void lock_cameras_again();
    bool camera_stays_put(const Shot& shot) const;
    void end_focus_jobs_on_air();
    void take_focus_at_take();
    void keep_slot_still(obs::ui_event::PtzSnapshot& still);
    void status(const std::string& text, bool error = false) { desk_->show_status(text, error); }
    SceneSide preview_side() const { return !obs_->program_is_b(); }

    ShowModel* model_;
    StagingPort* desk_;
    CameraMovesObs* obs_;
    ptz::PtzHandle ptz_;
    Now now_;
    Flag program_on_air_;
    Flag in_build_;
    std::map<ptz::UsbCameraId, PtzCameraEntry> states_;
    std::map<ptz::UsbCameraId, std::pair<float, float>> last_aims_;
    std::map<ptz::UsbCameraId, std::optional<std::uint16_t>> last_lens_;
    std::map<ShotId, std::uint64_t> generations_;
    std::uint64_t placeholder_counter_ = 0;
    bool light_sweep_written_ = false;
    std::optional<StagingClock::time_point> light_sweep_ready_;
    std::optional<PtzTakeCover> cover_;
    std::set<std::string> prepared_inputs_;
    // Where the show's camera shots are (row, index), by the show's revision: what every frame's
    // upkeep walks instead of the whole show.
    const std::vector<std::pair<std::size_t, std::size_t>>& camera_shots();
    KeptForRevision<std::vector<std::pair<std::size_t, std::size_t>>> camera_shots_;
    // (shot, slot) → (when the still fell due, when it is tried next)
    std::map<std::pair<ShotId, std::uint8_t>, std::pair<StagingClock::time_point, StagingClock::time_point>>
        slot_still_schedule_;
    FocusChecks focus_checks_;
    struct FocusGlide {
        ptz::UsbCameraId camera;
        float from = 0;
        float to = 0;
        StagingClock::time_point start;
    };
    std::optional<FocusGlide> focus_glide_;
    struct FocusAtTake {
        ShotId shot;
        ptz::UsbCameraId camera;
        std::uint16_t focus = 0;
    };
    std::optional<FocusAtTake> focus_at_take_;
    std::optional<StagingClock::time_point> still_in_flight_;
    FocusMapRuns focus_maps_;
    FocusSweeps focus_sweeps_;
    std::optional<LiveMoveGlide> live_glide_;
    std::optional<std::pair<ShotId, StagingClock::time_point>> picture_wanted_;
};

// A slot still's key in OBS's answer: the shot's identifier in two 64-bit halves.
std::array<std::uint64_t, 2> slot_still_key(const ShotId& shot);
ShotId shot_of_slot_still_key(const std::array<std::uint64_t, 2>& key);

// The shot's aim at a slot: Home's for 0 (straight ahead when it has none), a preset's for 1 to
// 4 (Home's when the preset has no aim).
std::pair<float, float> slot_aim(const show::ShotSettings& shot, std::uint8_t slot);

}  // namespace app
