// Staging and TAKE in the App: the port onto OBS, and the neighbours the staging and cue code
// report to and ask.
#include "app/app.h"
#include "app/cues/cue_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/titles/title_desk.h"
#include "app/audio/audio_desk.h"
#include "app/build/build_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/ptz/ptz_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_ptz.h"
#include "app/show/shot_zoom.h"
#include "app/ptz/camera_move_hooks.h"
#include "app/pictures/picture_desk.h"
#include "app/staging/staging_desk.h"
#include "app/staging/staging_obs_link.h"
#include "ptz/camera_id.h"
#include "ptz/ptz_thread.h"
#include "app/guests/guest_desk.h"

#include "diagnostics/log.h"
#include "web_services/telemetry.h"
#include "app/feeds/feeds_desk.h"

#include <fmt/format.h>

namespace app {

namespace {

// Without an OBS control handle (a stand-in control), the port says that each request was not
// carried out instead of pretending it was.
class StagingObsNotAvailable final : public StagingObsPort {
public:
    bool is_connected() const override { return false; }
    bool program_is_b() const override { return false; }
    std::optional<ObsItemId> divider_item(SceneSide) const override { return std::nullopt; }
    void restack_scene(SceneSide, std::vector<ObsItemId>, SceneSide, std::vector<ObsItemId>) override {
        refuse("restack_scene");
    }
    void stage_preview(StagePreviewRequest) override { refuse("stage_preview"); }
    void hide_scene_item(SceneSide, ObsItemId) override { refuse("hide_scene_item"); }
    void show_scene_item(SceneSide, ObsItemId) override { refuse("show_scene_item"); }
    void take(SceneLists, SceneLists, std::optional<std::vector<std::size_t>>, std::optional<SceneLists>) override {
        refuse("take");
    }
    void resync_preview(SceneLists) override { refuse("resync_preview"); }
    void remove_input(std::string) override { refuse("remove_input"); }
    void emit_browser_event(std::string, std::string, std::optional<nlohmann::json>) override {}
    void set_lower_third_opacity(std::string, std::optional<std::string>, float) override {
        refuse("set_lower_third_opacity");
    }
    void set_audio_monitor(std::string, show::AudioMonitor) override { refuse("set_audio_monitor"); }
    void rescan_audio_taps() override {}
    void restart_media(MediaRestart) override { refuse("restart_media"); }
    void remove_ptz_placeholders(ShotId) override { refuse("remove_ptz_placeholders"); }
    void set_volume(std::string, float) override { refuse("set_volume"); }
    void play_sound(std::string, float) override { refuse("play_sound"); }
    void stop_sound(std::string) override { refuse("stop_sound"); }
    void capture_scene_frame(std::uint64_t, SceneSide, std::vector<std::pair<ShotId, ObsItemId>>) override {
        refuse("capture_scene_frame");
    }

private:
    static void refuse(const char* what) {
        diagnostics::log(fmt::format("{}: staging in OBS isn't available in this build yet", what));
    }
};

}  // namespace

// A friend of the App's: outcomes reach its status line, log and frame; the staging's
// neighbours are its desks.
class StagingLink final : public CameraMoveHooks {
public:
    explicit StagingLink(App& app) : app_(app) {}
    void set_status(const std::string& text, bool error) override { app_.set_status(text, error); }
    void guest_name_banners() override { app_.guest_desk().guest_name_banners(); }
    void reconcile_leftover_shots() override { app_.main_windows_desk().reconcile_leftover_shots(); }
    // A TAKE sent to an OBS that doesn't answer would air whenever OBS wakes, or in part.
    std::optional<std::string> take_held_back() const override {
        const auto& obs = app_.obs_connection_desk().obs_view();
        if (!obs.answering()) return std::string("⚠ OBS isn't answering: the TAKE wasn't sent. TAKE again once OBS answers.");
        if (obs.taking_back_on_air)
            return std::string("⏳ Putting the show back in OBS: the TAKE wasn't sent. TAKE again once it is back.");
        return std::nullopt;
    }
    void log(const std::string& text) override { diagnostics::log(text); }
    // Before the monitors exist their speaker takes the switch when it is made.
    void set_monitor_speaker_muted(bool muted) override {
        app_.monitor_desk().mute_monitor_speaker(muted);
    }
    void end_shot_timer(const ShotId& shot) override { app_.title_desk().end_slide_timer(shot); }
    // A staged microphone, new or on another device, gets the plugin's quick listen.
    void check_shot_microphone(const Shot& shot) override { app_.audio_desk().check_shot_microphone(shot.id); }
    void send_setup_milestone(const std::string& stage) override {
        using telemetry::SetupMilestone;
        for (auto milestone : {SetupMilestone::ObsMissing, SetupMilestone::ObsFound, SetupMilestone::Connected,
                               SetupMilestone::FirstTake})
            if (telemetry::stage_name(milestone) == stage) app_.diagnostics_desk().send_setup_milestone(milestone);
    }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }

private:
    App& app_;
};

std::unique_ptr<StagingObsPort> staging_obs_not_available() { return std::make_unique<StagingObsNotAvailable>(); }

std::unique_ptr<StagingObsPort> staging_obs_port(ObsControl& obs) {
    if (auto* handle = obs.handle()) return staging_obs_on_handle(*handle);
    return staging_obs_not_available();
}

class AppCueHooks final : public CueHooks {
public:
    explicit AppCueHooks(App& app) : app_(app) {}
    AppMode mode() const override { return app_.mode(); }
    // A tour on its own screens: one that runs while its show doesn't ask for the ordinary ones.
    bool tour_screens() const override { return app_.onboarding_desk().tour().step && !app_.show_file_desk().show_file().tour_current_screens; }
    bool on_air_rules() const override { return app_.obs_connection_desk().obs_view().on_air_rules(); }
    void show_side_tab(SideTab tab) override { app_.picture_desk().show_side_tab(tab); }
    bool rundown_sheet_running() const override { return app_.rundown_sheet_desk().rundown_sheet_running(); }
    void drop_open_build_edits() override { app_.build().drop_open_build_edits(); }
    void rematch_capture_windows() override { app_.build().rematch_capture_windows(); }
    // The PTZ editor's preset edit ends: its focus jobs stop and the lens goes back.
    void send_pending_ptz_move() override {
        app_.ptz_desk().end_preset_edit();
    }
    bool live_stage_active() const override { return app_.guest_desk().live_guests_mode_on(); }
    void stage_live_guests() override { app_.guest_desk().set_live_guests_mode(true); }
    void switch_to_build() override { app_.build().set_build_mode(true); }
    void rundown_sheet_menu_items() override { app_.rundown_sheet_desk().rundown_sheet_menu_items(); }

    // The PTZ cameras of an opened cue go through the camera moves.
    bool is_usb_camera(const std::string& device) const override { return ptz::usb_camera_id(device).has_value(); }
    bool ptz_ready(const std::string& device) const override {
        const auto* state = camera_state(device);
        return state && state->pan_range.has_value();
    }
    std::optional<std::pair<float, float>> last_aim(const std::string& device) const override {
        const auto* state = camera_state(device);
        if (!state || !state->pan_range) return std::nullopt;
        return std::pair{state->pan, state->tilt};
    }
    void clear_preview_reframe() override {
        app_.monitor_desk().clear_ptz_reframe();
        app_.ptz_desk().clear_focus_at_take();
    }
    void set_shot_zoom(const ShotId& shot, SceneSide side, float zoom, float x, float y) override {
        app::set_shot_zoom(app_.show(), shot, side, zoom, {x, y});
    }
    void send_ptz_move(const Shot& shot, std::uint8_t slot) override {
        if (auto camera = ptz::usb_camera_id(shot.source_ref)) app_.ptz_desk().send_ptz_move(*camera, shot, slot);
    }
    bool stage_ptz_placeholder(const Shot& shot, std::uint8_t slot) override {
        return app_.ptz_desk().stage_placeholder(shot.id, slot);
    }
    void start_ptz_focus_search(const ShotId& shot, std::uint8_t slot) override {
        app_.ptz_desk().start_ptz_focus_search(shot, slot);
    }
    // The camera needs time to get there before its picture is the slot's.
    void ptz_still_due(const ShotId& shot, std::uint8_t slot) override {
        app_.ptz_desk().slot_still_due(shot, slot, std::chrono::milliseconds(2500));
    }

private:
    const ptz::PtzCameraState* camera_state(const std::string& device) const {
        auto camera = ptz::usb_camera_id(device);
        if (!camera) return nullptr;
        const auto& states = app_.ptz_desk().camera_moves().camera_states();
        auto found = states.find(*camera);
        return found == states.end() ? nullptr : std::get_if<ptz::PtzCameraState>(&found->second);
    }
    App& app_;
};

std::unique_ptr<StagingHooks> staging_hooks(App& app) { return std::make_unique<StagingLink>(app); }

std::unique_ptr<CueHooks> cue_hooks(App& app) { return std::make_unique<AppCueHooks>(app); }

}  // namespace app
