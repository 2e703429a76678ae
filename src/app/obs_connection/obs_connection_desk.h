#pragma once
// The window's side of the OBS connection: the connection form and each attempt, the readiness
// check with the set-up screen that stands in for the main window until OBS is connected once,
// what OBS reports of itself (its video, monitoring devices, media play states, the mark), the
// watchdogs that keep the link healthy, and the show put back after each connection. The App
// keeps the OBS handle (through the desk context) and the event pump's dispatch table; what the
// desk asks of the onboarding, the tour, Build and the window beyond it goes through
// ObsConnectionHooks.
//
//     app::ObsConnectionDesk desk(context, show, staging, audio, show_files, hooks);
//     desk.connect_obs(true);
//     if (!desk.readiness_check()) return;  // the set-up screen was drawn
//     desk.obs_watchdogs();
#include "app/app_state.h"
#include "app/desk_hooks/media_reports.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/obs_watch.h"
#include "app/obs_connection/connection_run.h"
#include "app/obs_connection/obs_report_texts.h"
#include "show_records/live/shot_id.h"
#include "app/ui/menu_bar_rules.h"
#include "obs/ui_event.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace settings {
struct AppSettings;
}
namespace telemetry {
enum class SetupMilestone;
}

namespace app {

class AudioPort;
class BuildPort;
class DeskContext;
class ShowModel;
class ObsReadiness;
class PrivateObs;
class ShowFilePort;
class StagingPort;
struct CardBlock;
struct MainWindows;
struct Onboarding;
struct PluginRowFacts;
struct UpdateChecks;
namespace ui {
struct SourceChooserInputs;
struct SourceChooserReports;
struct OfferedKindGroups;
}  // namespace ui

class ObsConnectionHooks {
public:
    virtual ~ObsConnectionHooks() = default;

    // The OBS installation as the readiness check probes it, and Korvane's own OBS process
    // (none where this run has no process services).
    virtual ObsReadiness& obs_readiness() = 0;
    virtual PrivateObs* private_obs() = 0;

    // The set-up card's onboarding rows: the companion plugin's state and install, Korvane's
    // own OBS and its install, and the card's rows and blocks as drawn.
    virtual PluginRowFacts plugin_row_facts() const = 0;
    virtual void refresh_plugin_state() = 0;
    virtual bool needs_private_obs() const = 0;
    virtual void install_companion_plugin() = 0;
    virtual void start_obs_install() = 0;
    virtual void poll_obs_install() = 0;
    virtual void obs_status_row() = 0;
    virtual void companion_plugin_row() = 0;
    virtual void websocket_server_status() = 0;
    virtual const Onboarding& onboarding() = 0;
    // The card's rows and blocks start afresh each frame it is drawn; its width as drawn; what
    // the last OBS told Quick Status forgotten at a connect.
    virtual void begin_setup_card() = 0;
    virtual void keep_card_block(CardBlock block) = 0;
    virtual void keep_card_width(float width) = 0;
    virtual void forget_check_facts() = 0;
    // Whether Korvane's OBS may be restarted now: its own, connected, and nothing live.
    virtual bool can_restart_obs() const = 0;
    virtual void send_setup_milestone(telemetry::SetupMilestone stage) = 0;

    // The main window's own windows: the Start screen opens at the first connection; the update
    // checks' newer release is offered on the card before anything is connected.
    virtual const MainWindows& main_windows() const = 0;
    virtual void open_start_screen() = 0;
    virtual const UpdateChecks& update_checks() const = 0;
    virtual void open_update_offer() = 0;
    virtual bool update_banner() = 0;  // true: its "See what's new…" was pressed

    // The tour: a named rectangle of this frame, and "🖥 Show OBS" pressed.
    virtual void note_anchor(const std::string& name) = 0;
    virtual void count_obs_shown() = 0;

    // The window: its keyboard focus, its next frame, and the start of this run.
    virtual bool window_focused() const = 0;
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    virtual bool started_after_crash() const = 0;
    virtual bool recovered_from_crash() const = 0;
    // A start-up switch (mock monitors, the wide mixer) connects at once without the Start screen.
    virtual bool startup_switches_on() const = 0;
    virtual CheckCounts quick_status_counts() const = 0;

    // Build: the shot draft's chooser lists, and a new shot on a row.
    virtual BuildPort& build() = 0;
    virtual void add_sound_or_badge_slot(std::size_t row) = 0;

    // The resync's end asks for the one staging push of this frame's pump.
    virtual void request_staging_push() = 0;
};

class ObsConnectionDesk : public ObsConnectionPort {
public:
    ObsConnectionDesk(DeskContext& context, ShowModel& show, StagingPort& staging, AudioPort& audio, ShowFilePort& show_files,
                      ObsConnectionHooks& hooks);
    ~ObsConnectionDesk();

    // The connection form and the attempt's progress, OBS's own facts, its media reports, what
    // the pump said of its reports, the watch over Korvane's OBS, the first connection's steps
    // and the readiness check's memory.
    const ObsView& obs_view() const override { return obs_; }
    const ObsFacts& obs_facts() const override { return facts_; }
    const MediaReports& media_reports() const override { return media_reports_; }
    const ReportMemory& report_memory() const { return reports_; }
    const std::optional<std::string>& feed_error() const override { return reports_.feed_error; }
    const ObsWatch& obs_watch() const { return watch_; }
    const ConnectionRun& connection_run() const { return run_; }
    const Readiness& readiness() const { return readiness_; }

    // ---- the connection form and the set-up card ---------------------------------------------
    // The form as the settings have it (the stored password until Korvane's own OBS hands its
    // login over); the folder settings' paths shown again; a stored password read late fills a
    // field still empty (saving it empty would delete it).
    void fill_connection_form(const settings::AppSettings& settings);
    const std::string& fill_obs_path_field(std::string path) override { return obs_.obs_path_text = std::move(path); }
    const std::string& fill_ffmpeg_path_field(std::string path) override {
        return obs_.ffmpeg_path_text = std::move(path);
    }
    void take_stored_password(const std::string& password) {
        if (obs_.obs_password_text.empty()) obs_.obs_password_text = password;
    }
    // The OBS application found where the settings point, or by the search.
    void take_located_obs_app(std::optional<std::string> app) { readiness_.located_app = std::move(app); }
    // The companion plugin in OBS's plugins folder: its version (none: absent or unreadable),
    // and whether a copy is there and is out of date. A failed install is kept until retried;
    // "Continue without updating" holds for the rest of the run.
    void take_installed_plugin_version(std::optional<std::string> version) {
        readiness_.installed_plugin_version = std::move(version);
    }
    void take_companion_plugin(bool installed, bool outdated) {
        obs_.companion_installed = installed;
        obs_.companion_outdated = outdated;
    }
    void take_plugin_install(std::optional<std::string> error) { readiness_.plugin_install_error = std::move(error); }
    void retry_plugin_install() {
        readiness_.plugin_install_error.reset();
        readiness_.probe_time.reset();
    }
    void dismiss_plugin_update() { readiness_.plugin_dismissed = true; }
    // Korvane's own OBS install: unavailable, started (by the set-up card, which connects once
    // it is done), failed, and done, after which OBS is searched for again and its WebSocket
    // settings read anew.
    void take_obs_install_error(std::string error) { readiness_.obs_install_error = std::move(error); }
    void obs_install_started(bool by_setup) {
        readiness_.obs_install_error.reset();
        readiness_.installed_by_setup = by_setup;
    }
    void obs_install_failed(std::string error) {
        readiness_.obs_install_error = std::move(error);
        readiness_.installed_by_setup = false;
    }
    void obs_installed();
    // "🖥 Show OBS" pressed on the set-up card.
    void note_obs_shown() { ++obs_.show_obs_presses; }

    // ---- connecting (connect_attempt.cpp) ----------------------------------------------------
    // Starts a connect attempt with the form's texts.
    // `operator_asked`: the operator's own Connect, which launches OBS even after a crash loop.
    void connect_obs(bool operator_asked = false);
    // The OBS inputs of every shot on the show's rows, and those of shots still to be restored.
    std::vector<std::string> show_input_names() const;

    // ---- the connection's news (connection_outcome.cpp) --------------------------------------
    // An attempt under way judges the show's shots as they are now (each frame, before the pump).
    void note_show_inputs_now();
    void take_stage(int phase) { obs_.phase = phase; }
    // Connected: what the last OBS reported is forgotten; whether the window had the focus as
    // the attempt began. Then what an earlier run left in OBS is tidied (a destination test
    // that isn't this run's ends), and later its placeholders go.
    bool take_connected();
    void tidy_obs_after_connect(bool destination_test_running);
    void remove_leftover_placeholders();
    void take_connect_failure(const std::string& error, bool held_back);
    // Lost: the poller's outputs forgotten and the operator told (unless going live told of the
    // outputs it cut); a connection that was made once is tried again after 3 s.
    void take_connection_loss(bool told_outputs_cut);
    void reconnect_after_loss();
    void take_outputs(bool streaming, bool recording);
    // Korvane's OBS ended while on air: nothing of it goes out any more.
    void take_outputs_ended() {
        obs_.streaming = false;
        obs_.recording = false;
    }

    // ---- the readiness check (auto_connect.cpp, connection_card.cpp) -----------------------
    bool plugin_step_pending();
    void probe_obs();
    void judge_obs_version();
    SetupInputs setup_inputs();
    bool readiness_check();  // false: OBS isn't ready, the set-up screen was drawn
    void obs_connect_row() override;
    void draw_setup_screen(const SetupInputs& inputs);
    void connect_card_body(const SetupInputs& inputs);
    void connection_card_actions(const SetupInputs& inputs);
    void show_obs_button() override;

    // ---- the Screen Capture lists (capture_lists.cpp) --------------------------------------
    // The Screen Capture choices of the shot draft: the lists OBS gave, asked once per opening.
    void capture_choices(ui::SourceChooserInputs& chooser) override;
    // The shot kinds the connected OBS can make; all of them until it has said.
    ui::OfferedKindGroups offered_kind_groups() const override;
    void ask_capture_lists(const ui::SourceChooserReports& chooser) override;
    // The screen captures waiting on those lists, counted again (by `count`) once the show's
    // revision, the connection or the display list moved: the new count, or none while it is
    // the one kept and no recount was asked for. An opened show asks for a recount.
    std::optional<CaptureCounts> changed_capture_counts(std::uint64_t revision, std::pair<bool, bool> connected_and_listed,
                                                        const std::function<CaptureCounts()>& count) override;
    void ask_capture_recount() { facts_.recount_captures = true; }

    // ---- after each connection -------------------------------------------------------------
    // The first connection's steps that run once in a run (connection_run.cpp).
    void once_per_run_steps();
    // OBS's video and its monitoring devices; cameras, NDI sources and audio inputs.
    void ask_obs_facts();
    void ask_device_lists() override;
    // The show put back (resync_on_connect.cpp); the resync's end asks for the levels and the
    // scene push again.
    void resync_show_after_connect();
    bool take_resync_event(obs::UiEvent& event);  // true: the resync's, and handled

    // ---- OBS's reports (obs_event_intake.cpp, obs_facts_intake.cpp, media_polls.cpp) -------
    // A shot made or changed in OBS has its pictures asked for once they are due.
    void ask_shot_stills_soon(const ShotId& shot);
    void shot_stills_upkeep();
    void remember_obs_login(std::uint16_t port, const std::string& password);
    // The login the connection chose for Korvane's own OBS: in the form, and the port on the
    // set-up card at once.
    void take_obs_login(std::uint16_t port, const std::string& password);
    // A scene change ran out of time: OBS may have carried it out in part, so what it shows is
    // read back (once it answers).
    void scene_change_timed_out();
    // The 9:16 output is live as much as the main stream is: closing must not cut it either.
    void take_portrait_output(bool live) { obs_.portrait_live = live; }
    // The shots an earlier run left live, and its cameras left live on Program (the open show's
    // shots of those devices use them).
    const std::vector<std::string>& live_leftovers() const override { return run_.residual_shots; }
    void take_live_leftovers(std::vector<std::string> names) override { run_.residual_shots = std::move(names); }
    void take_adopted_cameras(const std::vector<obs::ui_event::CameraInput>& pairs, bool show_open);
    // Recording settings written into OBS's profile take effect at its next start: once per run,
    // Korvane's own OBS is restarted for them.
    void take_recording_setup(const obs::ui_event::RecordingSetup& setup);
    // The Screen Capture lists OBS gave, and a side of the portrait scenes built.
    void take_capture_windows(std::vector<obs::DeviceEntry> windows) { facts_.capture_windows = std::move(windows); }
    void take_capture_displays(std::vector<obs::DeviceEntry> displays) { facts_.capture_displays = std::move(displays); }
    void note_portrait_scenes_built(bool side);
    void remember_user_obs_setup(const obs::ui_event::PreviousObsSetup& setup);
    // The hardware controller's faders follow the shots' volumes and the master levels.
    void refresh_channel_levels();
    void take_video_settings(const VideoSettings& reported);
    void take_video_switch_failure(const obs::ui_event::VideoSwitchFailed& failed);
    // A change of OBS's video asked for: it waits for OBS's answer.
    void await_video_switch(PendingVideoSwitch asked) { facts_.pending_video_switch = std::move(asked); }
    // The Preflight Video tab's values as edited, and its last Apply's error (none: it went).
    void edit_video(const VideoSettings& edit) { facts_.video_edit = edit; }
    void take_video_apply_error(std::optional<std::string> error) { facts_.video_apply_error = std::move(error); }
    // OBS's running video outputs as the output poller listed them.
    void take_polled_outputs(std::vector<obs::ui_event::VideoOutput> outputs) { facts_.polled_outputs = std::move(outputs); }
    // Ends the video change under way, if any, and tells the operator how it went.
    void on_obs_video_switched(bool ok, std::optional<std::string> error);
    void video_switch_deadline();
    void take_monitoring_devices(obs::ui_event::MonitoringDevices& reported);
    // OBS's monitoring devices asked for, and a monitor output choice sent to OBS.
    void note_monitor_devices_asked(Clock::time_point at) { watch_.monitor_devices_read_at = at; }
    void note_monitor_output_applied(Clock::time_point at) { facts_.monitor_output_applied_at = at; }
    // Media status every second, drift every 15 s and, once after connecting, the settings audit.
    void media_polls_upkeep();
    void take_media_status(const obs::ui_event::MediaStatus& status);
    void take_shot_drift(const obs::ui_event::InputSettingsDrift& drift);
    // A resync left the shots on air alone: only their drift stays recorded.
    void keep_drift_on_air(const std::set<std::string>& on_air);
    // Tools › rehearse: on-air rules while nothing goes out, or not.
    void toggle_rehearsal() { obs_.rehearse_on_air_rules = !obs_.rehearse_on_air_rules; }

    // ---- the Korvane mark (mark_link.cpp) ----------------------------------------------------
    // Asked of OBS with the setting's picture, asked again when `ObsView::mark_retry` falls
    // due, and OBS's answer.
    void sync_mark(bool retake);
    void mark_retry_watch();
    void take_mark_result(const obs::ui_event::MarkResult& result);

    // ---- the watchdogs, in their order (obs_watchdogs.cpp, obs_answer_watch.cpp) -----------
    void obs_watchdogs();
    void read_monitor_devices();
    // A restart of Korvane's OBS so that it records with new recording settings, due `after`
    // from now; it waits until OBS is connected and nothing is live.
    void schedule_obs_restart(std::chrono::seconds after);
    void restart_for_recording_settings();
    void reconnect_watch();
    // Whether OBS still answers: the output poller's rounds are OBS's answers; none for more
    // than a few seconds while connected, and the operator is told, TAKE waits, and once OBS
    // answers again Program and Preview are read back from it if a scene change ran out of time
    // meanwhile.
    void obs_answer_watch();
    void obs_answered();
    void read_back_stagings();
    void take_stagings_read_back(const obs::ui_event::StagingsReadBack& read);
    // An OBS input the frame removes next.
    void queue_input_removal(std::string input) { watch_.inputs_to_remove.push_back(std::move(input)); }
    void remove_queued_inputs();
    // What OBS's own dialogs said, kept out of sight, goes to the status line (on the set-up
    // screen too: OBS may say it while it starts).
    void say_hidden_obs_dialogs();
    // What the status line says of one of OBS's reports, if anything (a repeated one is not
    // said again).
    std::optional<ReportText> report_text_of(const obs::UiEvent& event);

private:
    DeskContext& ctx_;
    ShowModel& show_;
    StagingPort& staging_;
    AudioPort& audio_;
    ShowFilePort& show_files_;
    ObsConnectionHooks& hooks_;

    ObsView obs_;
    Readiness readiness_;
    ObsFacts facts_;
    MediaReports media_reports_;
    // The clips that stood paused in Preview when the last OBS was lost, at their play positions:
    // the resync after connecting puts them back so.
    std::map<obs::ShotId, std::uint64_t> paused_preview_clips_;
    ReportMemory reports_;  // what the pump has said of OBS's reports
    ObsWatch watch_;
    ConnectionRun run_;
    std::map<ShotId, Clock::time_point> shot_stills_due_;  // shots whose pictures to ask for
    std::shared_ptr<std::atomic<bool>> shot_stills_running_;  // the task taking them, while it runs
    Clock::time_point shot_stills_started_{};
};

}  // namespace app
