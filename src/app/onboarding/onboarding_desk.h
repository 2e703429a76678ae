#pragma once
// First run and the checks before a show: the set-up card's rows and Korvane's OBS install, the
// companion plugin, the permission rows, Quick Status and the Preflight Checklist window with its
// tabs and audio self-test, the open show's own checks, the first-run folders, the update checks,
// and the guided tour with its driver and the tutorial run that records it. What it reads of OBS's
// reports, going live, the monitors and the window itself it asks of OnboardingHooks.
//
//     app::OnboardingDesk onboarding(context, show, show_files, main_windows, staging, cues, library, audio, hooks);
//     onboarding.tutorial_step();              // the top of every frame
//     onboarding.preflight_window();
//     onboarding.tour_frame();                 // after the Preflight window
#include "app/desk_hooks/onboarding_port.h"
#include "app/desk_hooks/preshow_checks_asked.h"
#include "app/onboarding/upload_test.h"
#include "app/onboarding/onboarding.h"
#include "app/ui/tour_marks.h"
#include "app/onboarding/tour_state.h"
#include "app/onboarding/tutorial_run.h"
#include "base/uuid.h"
#include "private_obs/installed.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace show {
struct ProjectFile;
}
namespace obs {
struct UiEvent;
}
namespace obs::ui_event {
struct RecordingSetup;
struct VideoSettings;
}
namespace platform {
struct BusyAppSample;
}
namespace settings {
struct AppSettings;
}
namespace stream_health {
struct StreamSetup;
}
namespace app::ui {
struct AudioOutFacts;
}

namespace app {

class AudioPort;
class CuePort;
class DeskContext;
class ShowModel;
class LibraryPort;
class MainWindowsPort;
class MonitorPort;
class ObsReadiness;
class PrivateObs;
class ShowFilePort;
class StagingPort;
class FileLoudness;
struct AudioSelfTest;
class BuildPort;
struct Cue;
struct GoingLive;
struct LevelReports;
struct LightCounts;
struct ObsFacts;
struct ObsView;
struct ObsWatch;
struct OutputsAtSwitch;
struct PluginRowFacts;
struct PreshowFacts;
struct Readiness;
struct SetupRow;
struct ShowStructure;
struct StatusCheck;
struct StreamHealthState;
struct StreamWatch;
struct UpdateChecks;
enum class AccessKind;
enum class PermissionButton;

class OnboardingHooks {
public:
    virtual ~OnboardingHooks() = default;

    // The window: the corners panels place themselves by (this frame's), whether it is in front,
    // where it sits on the screen, its close, its next frame and the file drop handling.
    virtual void note_frame_anchor(const std::string& name, std::pair<float, float> corner) = 0;
    virtual bool window_focused() = 0;
    virtual std::pair<int, int> screen_position() = 0;
    virtual void request_close() = 0;
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    virtual void drop_files(std::vector<std::string> paths) = 0;

    // Build and the monitors, none of them before their first use.
    virtual void set_build_mode(bool build) = 0;
    virtual void set_portrait_monitor_open(bool open) = 0;
    virtual BuildPort* build_if_made() = 0;
    virtual const MonitorPort& monitors() const = 0;
    // Whose portrait the 9:16 monitor shows in Show (0 Preview, 1 Program), once it runs.
    virtual void show_portrait_bus(int bus) = 0;
    // The Program and Preview bus titles and meters for the Audio tab's cards.
    virtual void bus_facts(ui::AudioOutFacts& facts) = 0;

    // OBS: the connect, the readiness check's findings and its probe, Korvane's own OBS, the
    // facts, levels and statistics OBS reported, an input to remove and a restart.
    virtual void connect_obs() = 0;
    virtual const ObsView& obs_view() const = 0;
    virtual const Readiness& readiness() const = 0;
    virtual ObsReadiness& obs_readiness() = 0;
    virtual PrivateObs& private_obs() = 0;
    virtual const ObsFacts& obs_facts() const = 0;
    virtual const LevelReports& level_reports() = 0;
    virtual const ObsWatch& obs_watch() = 0;
    virtual const StreamWatch& stream_watch() = 0;
    virtual void queue_input_removal(std::string input) = 0;
    virtual void schedule_obs_restart(std::chrono::seconds after) = 0;
    // The set-up card's news for the readiness check: the companion plugin found and its
    // install, Korvane's own OBS install, "🖥 Show OBS" pressed; and the Preflight Video tab's
    // values as edited and its last Apply's error.
    virtual void take_installed_plugin_version(std::optional<std::string> version) = 0;
    virtual void take_companion_plugin(bool installed, bool outdated) = 0;
    virtual void take_plugin_install(std::optional<std::string> error) = 0;
    virtual void retry_plugin_install() = 0;
    virtual void dismiss_plugin_update() = 0;
    virtual void take_obs_install_error(std::string error) = 0;
    virtual void obs_install_started(bool by_setup) = 0;
    virtual void obs_install_failed(std::string error) = 0;
    virtual void obs_installed() = 0;
    virtual void note_obs_shown() = 0;
    virtual void edit_video(const obs::ui_event::VideoSettings& edit) = 0;
    virtual void take_video_apply_error(std::optional<std::string> error) = 0;

    // Going live: its state, the destinations' keys and Preflight's destinations section, the
    // tour's counters of the destinations panel, stream health and the upload test's endpoint.
    virtual const GoingLive& going_live() = 0;
    // OBS's own stream service, read once per connection.
    virtual void read_obs_stream_service_once() = 0;
    virtual bool streaming_now() = 0;
    // A destination's site icon as a texture, none until it is loaded.
    virtual void* site_icon(const korvane::Uuid& destination) = 0;
    virtual void going_live_tally(TourTally& tally) = 0;
    virtual void merge_destination_keys() = 0;
    virtual void fill_stream_key_cache() = 0;
    virtual void preflight_destinations() = 0;
    virtual const StreamHealthState& health() const = 0;
    virtual const StreamHealthState* health_if_made() const = 0;
    virtual void want_busy_apps(bool wanted) = 0;
    virtual korvane::Result<std::size_t> count_left_out_streams_again() = 0;
    virtual korvane::Result<void> forget_stream_history() = 0;
    virtual korvane::Result<void> leave_stream_out(std::int64_t ended) = 0;
    virtual stream_health::StreamSetup stream_setup() = 0;
    virtual std::string upload_test_endpoint() = 0;

    // The show's files: an opener, the file sounds' measuring (made at first use), the guest
    // room's director poll for the show's checks.
    virtual void open_show_or_ask(const std::filesystem::path& path) = 0;
    virtual FileLoudness& file_loudness() = 0;
    virtual const FileLoudness* file_loudness_if_made() = 0;
    virtual void guest_room_facts(PreshowFacts& facts) = 0;
    // The guest room a show left running, stopped: a tour's show starts without it.
    virtual void stop_running_guest_room() = 0;

    // The run: whether it is the program's own (housekeeping, work folders), and the update
    // service it was given.
    virtual bool start_process_services() = 0;
    virtual std::string update_service_origin() = 0;
};

class OnboardingDesk final : public TourMarks, public OnboardingPort {
public:
    OnboardingDesk(DeskContext& context, ShowModel& show, ShowFilePort& show_files, MainWindowsPort& main_windows,
                   StagingPort& staging, CuePort& cues, LibraryPort& library, AudioPort& audio,
                   OnboardingHooks& hooks);
    ~OnboardingDesk() override;

    // The set-up card's rows, the companion plugin and Korvane's own OBS install (made at first
    // use).
    const OnboardingState& onboarding() { return onboarding_state(); }
    const OnboardingState* onboarding_if_made() const override { return onboarding_.get(); }
    // The set-up card's rows as last drawn, in order; the frame's drawing of it starts them
    // afresh and keeps its blocks and width.
    const std::vector<SetupRow>& setup_rows() const;
    void begin_setup_card();
    void keep_card_block(CardBlock block);
    void keep_card_width(float width);
    // What the last OBS told Quick Status goes at a new connect; what each event of OBS's
    // carries for it is kept; a crash of OBS's keeps its log folder for the status message.
    void forget_check_facts();
    void take_check_facts(const obs::UiEvent& event);
    void note_obs_crash();
    bool needs_private_obs() const;
    static std::string obs_plugins_folder(const settings::AppSettings& settings);
    void obs_status_row();
    PluginRowFacts plugin_row_facts() const;
    void companion_plugin_row();
    void websocket_server_status();
    void install_companion_plugin();
    std::string obs_plugins_folder_trimmed() const;
    void refresh_plugin_state();
    // Korvane's own OBS installed on a thread of its own; the setup card connects once it is.
    void start_obs_install(bool connect_when_installed = true);
    void poll_obs_install();
    // How Korvane's own OBS stands against the build pinned for this computer, as the check of
    // the installed build found it.
    void take_private_obs_state(private_obs::InstalledState state);
    // On a first run, the archive and media folders are made and kept in the settings.
    void make_first_run_folders();

    // Quick Status, and the permission rows with the local-network check.
    std::vector<StatusCheck> quick_status_checks() const;
    std::vector<StatusCheck> permission_status() const;
    void permission_button(PermissionButton button, AccessKind kind);
    void start_network_check();
    void permission_step();  // the frame's, while OBS is connected

    // The open show's own checks: media, microphones, levels, routing, layers and guests; its
    // files looked for again at most once a second for them.
    std::vector<StatusCheck> preshow_checks() const;
    // The Pre-show window's box of those checks, with the machine's issues while OBS is connected.
    PreshowChecksAsked draw_preshow_checks(bool expanded);
    void look_for_show_files();
    // The open show's name, guest layout, rows and running outputs.
    ShowStructure loaded_show_structure() const;

    // The Preflight Checklist window, drawn while it is open; the busy applications it lists,
    // one sample with each machine load while it is open.
    void preflight_window();
    void take_busy_app_sample(platform::BusyAppSample sample);
    // The window turned to one of its tabs (kept while it is closed).
    void turn_preflight_to(PreflightTab tab);
    // The tops of its Streaming and Recording tabs: the upload test with the bitrate fields, and
    // the restart of Korvane's OBS.
    void preflight_streaming_tab();
    void stream_health_section(bool& upload_test_requested);
    void start_upload_test();
    void upload_test_upkeep();
    const UploadTest& upload_test() const { return upload_test_; }
    // Whether Korvane's OBS may be restarted now: its own, connected, and nothing live.
    bool can_restart_obs() const;
    bool restart_button_shown() const;
    void restart_obs_button();
    // The Recording tab: its summary row is Quick Status's "Recording" row of `checks`.
    void preflight_recording_tab(const std::vector<StatusCheck>& checks);
    void recording_pickers(const obs::ui_event::RecordingSetup& setup, bool enabled);
    bool recording_now() const;
    // Its Video and Audio tabs: OBS's video with its editing grid, what runs on OBS's video (this
    // run's outputs and the output poller's list), the switch of a portrait show to 16:9; the
    // buses and the layers.
    void preflight_video_tab();
    OutputsAtSwitch outputs_on_obs_video() const;
    void make_show_16x9() override;
    void preflight_audio_tab();
    // The audio self-test of the "🔍 Preview Audio" tab: Run Test, the frame's step while the
    // window is open, its end when the window closes, the reason a Preview level never came, and
    // its layer removed after a lost connection.
    void start_audio_self_test();
    void audio_self_test_step();
    void end_audio_self_test();
    std::string audio_test_no_level_reason(const std::string& input_name) const;
    void remove_self_test_layer(const AudioSelfTest& test);
    void self_test_connection_lost();
    void self_test_after_connect();
    // OBS lost: what it told Quick Status goes, and the self-test's layer with it.
    void obs_connection_lost();
    // A new OBS: the render probe an earlier run left goes, then the check runs against this
    // OBS; an open Preflight window takes it as its own run.
    void check_render_after_connect();
    void preview_audio_tab();

    // The update checks: the one at launch, their results taken in each frame, and the banner
    // of a newer release; true when its "See what's new…" was pressed.
    void start_launch_update_check();
    void update_check_upkeep();
    bool update_banner();
    const UpdateChecks& update_checks() const { return *updates_; }
    // The updates window opened on the release the launch check offered; false when none was.
    bool open_update_offer();
    // Help › Check for Updates…: the manifest at `location` asked for now.
    void check_for_updates(std::string location);
    // None before the launch check was started.
    const UpdateChecks* update_checks_if_made() const { return updates_.get(); }

    // The guided tour. Its anchors of this frame, noted by the panels (the frame's anchor corners
    // with them, which panels also place themselves by).
    void note_anchor(const std::string& name) override;
    void note_anchor(const std::string& name, AnchorRect rect) override;
    void note_anchor_clipped(const std::string& name, AnchorRect rect, bool keep_first = false) override;
    // A tour of these steps starts on step 1; a show carrying steps starts its tour, in Show, as
    // it opens.
    void start_tour(std::vector<show::Step> steps);
    // Copies the tour's show and media of the tour folder `folder` into the Shows and media
    // folders and opens the copy, which starts its tour.
    void start_tour(const std::filesystem::path& folder, const std::filesystem::path& file);
    // The welcome tour carried in Korvane's resources.
    void start_welcome_tour();
    // The tour's driver, once a frame after the Preflight window: a step's entry, Back's replay,
    // its cue and voice, its event and the move on; in a tutorial recording its timed events.
    void tour_frame();
    // The tour card at the window's foot and what its buttons asked for, applied the same frame.
    TourBarActions tour_bar();
    void apply_tour_bar(const TourBarActions& actions);
    // The show and the window's staging now, as Back keeps it for a step.
    TourSnapshot project_file_json() const;
    // Back: the step's show, mode and staging as the snapshot has them, the staging queued.
    void tour_restore_step(const TourSnapshot& snapshot);
    // Puts a step's show back while the tour runs on.
    void tour_back(show::ProjectFile document);
    // The end of the frame: lights the current tour step's area with the pulsing ring.
    void tour_highlight();
    const TourState& tour() const { return tour_; }
    bool tour_running() const override { return tour_.step.has_value(); }
    // A counter of the tally raised by the operation it names, elsewhere in the window.
    void raise_tour_count(std::uint64_t TourTally::*counter, std::uint64_t by = 1) { tour_.tally.*counter += by; }
    void count_portrait_change() override { raise_tour_count(&TourTally::portrait_changes); }
    // The anchors are this frame's only.
    void clear_tour_anchors() { tour_.anchors.clear(); }
    // No tour runs on (a show without one opened, or a test that wants none).
    void leave_tour() { tour_.step.reset(); }
    // What tour steps wait for, now: the counters the operations raised and the window's flags.
    TourTally tour_tally();

    // The tutorial run, while KORVANE_TUTORIAL names its folder.
    const std::optional<TutorialRun>& tutorial() const { return tutorial_; }
    void set_tutorial(std::optional<TutorialRun> run) { tutorial_ = std::move(run); }
    // The top of the frame in a tutorial run: its input, drops, connect, start and close.
    void tutorial_step();

private:
    OnboardingState& onboarding_state();
    void run_tour_step();
    void enter_tour_step(std::size_t index);
    // One of Back's actions; false when it waits for its pictures and stays queued.
    bool run_tour_action(const TourAction& action);
    // Whether every part of the layout groups the cue picks is made in OBS.
    bool tour_cue_ready(const Cue& cue) const;
    void tour_recording_step(std::size_t index);

    DeskContext& context_;
    ShowModel& show_;
    ShowFilePort& show_files_;
    MainWindowsPort& main_windows_;
    StagingPort& staging_;
    CuePort& cues_;
    LibraryPort& library_;
    AudioPort& audio_;
    OnboardingHooks& hooks_;
    TourState tour_;
    std::optional<TutorialRun> tutorial_;
    std::shared_ptr<OnboardingState> onboarding_;  // made at first use
    std::shared_ptr<UpdateChecks> updates_;  // made by the launch check
    UploadTest upload_test_;                 // the Preflight window's
};

}  // namespace app
