#pragma once
// The application object: owned by the main thread and driven by the window shell each frame.
// It owns the settings, the show in memory, the OBS control handle and every device
// controller; no other thread touches it.
#include "app/app_state.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/audio/level_reports.h"
#include "app/audio/mic_check.h"
#include "app/audio/shot_audio_status.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/going_live/going_live.h"
#include "app/going_live/obs_outputs.h"
#include "app/going_live/stream_watch.h"
#include "app/guests/guest_room_state.h"
#include "app/guests/live_guests.h"
#include "app/main_windows/bug_report_form.h"
#include "app/main_windows/main_windows.h"
#include "app/monitors/texture_host.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "app/onboarding/tour_state.h"
#include "app/onboarding/tutorial_run.h"
#include "app/pictures/picture_editors.h"
#include "app/pictures/portrait_plan.h"
#include "app/show_files/show_file_state.h"
#include "app/show_files/show_preview.h"
#include "app/tools/tools_menu.h"
#include "app/ui/column_widths.h"
#include "app/ui/guest_face.h"
#include "app/ui/side_dock.h"
#include "base/channel.h"
#include "platform/window_shell.h"
#include "settings/app_settings.h"
#include "stream_health/machine_window.h"
#include "web_services/bug_report.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class App;

namespace settings {
struct CredentialRead;
}
namespace credentials {
class CredentialStore;
}
namespace streamdeck {
class StreamDeckController;
}
namespace show_format {
struct ShowFileRead;
}
namespace shm_ring {
class RingReader;
}
namespace telemetry {
enum class SetupMilestone;
}
namespace guests_table {
struct GuestTableAction;
}  // namespace guests_table
namespace guests {
struct StageKey;
}  // namespace guests
namespace ptz {
struct UsbCameraId;
}  // namespace ptz
namespace app::ui {
struct SourceChooserInputs;
struct OfferedKindGroups;
struct SourceChooserReports;
}  // namespace app::ui

namespace banner {
struct RgbaPicture;
}
namespace obs {
struct InputProbeResult;
enum class InputRole;
enum class VideoMixKind : std::uint8_t;
}
namespace feeds_table {
struct FeedRow;
}
namespace app {
struct FeedsTabState;
struct SoundListGuests;
struct PtzChip;
struct NamedDevice;
struct ShowStructure;
struct SetLevelRuns;
struct NormalisingRules;
// The desks and their ports are held by pointer: a file that works with one includes its header.
class AudioDesk;
class AudioObsPort;
class CameraMoves;
class CameraMovesObs;
struct Cue;
class CueDesk;
class CueHooks;
class DeckDesk;
class DeckLink;
class FeedsDesk;
class FeedsLink;
class KeyringJobs;
class PtzDesk;
class PtzLink;
class StagingDesk;
class StagingHooks;
class ShowFileDesk;
class ShowFileHooks;
class DiagnosticsDesk;
class DiagnosticsHooks;
class ObsReadiness;
class ShowStructureDesk;
class ShowStructureHooks;
class ToolsDesk;
class ToolsHooks;
struct DiagnosticsFacts;
class StagingObsPort;
struct PanelPicture;
struct DestinationRequests;
struct PtzPanelReport;
struct PtzPanelView;
struct StagedSound;
struct GuestRoomLife;
struct InviteDesk;
struct InviteChoice;
struct GuestCardRequests;
struct ScreenRect;
struct StillTexture;
struct InputStill;
struct TileSources;
struct TrimWork;
struct PictureTile;
struct BandPictureChoices;
struct StageEditorFrame;
struct StageEditorRequests;
struct StageBandMask;
enum class PageState : std::uint8_t;
struct GuestShowEntry;
struct SeatCheck;
struct SlideTimers;
struct TitleTabs;
struct TextTarget;
struct RundownPanelState;
struct FolderPick;
struct RundownSheetJob;
class SheetWriter;
struct UpdateChecks;
struct TravelPackJob;
struct PackOrder;
struct TravelPackPacked;
enum class MenuAction;
class MonitorDesk;
struct MonitorWindows;
struct MonitorFeed;
struct MonitorBusLevels;
enum class MonitorBus;
struct BuildArea;
struct FunctionBuildHooks;
struct SidePanelRequests;
class BuildDesk;
class LibraryDesk;
class LibraryHooks;
class TextureCache;
class TextureHost;
class StillTextures;
struct PictureTile;
struct PortraitEdit;
struct TileSources;
class FileLoudness;
struct PortraitRefresh;
struct ScrollWords;
struct ScrollCommand;
struct IsoPlanState;
class BulkMediaDesk;
class BulkMediaHooks;
struct Onboarding;
struct AudioSelfTest;
struct SetupRow;
struct StatusCheck;
struct LightCounts;
struct LiveAudioHold;
struct PluginRowFacts;
struct StreamHealthState;
struct StatusBarModel;
enum class PermissionButton;
enum class AccessKind;
}  // namespace app

namespace app {

struct MidiLink;
class SettingsWindowDesk;
class SettingsWindowHooks;
class AppSettingsWindowHooks;
class MainWindowsDesk;
class MainWindowsHooks;
class AppMainWindowsHooks;
class AppObsConnectionHooks;

// Everything construction hands the App; tests replace any part with a fake.
struct Services {
    // Out of line: the ports below are only declared here.
    Services();
    ~Services();
    Services(Services&&) noexcept;
    Services& operator=(Services&&) noexcept;

    std::unique_ptr<ObsControl> obs;
    std::unique_ptr<PrivateObs> private_obs;
    std::unique_ptr<ObsReadiness> readiness;
    std::unique_ptr<ShowFiles> show_files;
    std::unique_ptr<GuestRoom> guest_room;
    std::unique_ptr<streamdeck::StreamDeckController> stream_deck;
    std::unique_ptr<DeviceController> ndi_finder;
    // The settings file of the run; none: the user's own ("settings.json" and the keyring).
    settings::SettingsFile* settings_file = nullptr;
    // What the show model asks of OBS (none: the shot operations on `obs`), and of the staging
    // code around it (none: the App's own, which only report on the status line).
    std::unique_ptr<ShotObsPort> shot_obs;
    std::unique_ptr<ShowServices> show_services;
    // What staging and TAKE ask of OBS; none: the App's OBS control handle's.
    std::unique_ptr<StagingObsPort> staging_obs;
    // What the audio desk asks of OBS; none: the App's OBS control handle's.
    std::unique_ptr<AudioObsPort> audio_obs;
    // Where stream keys are kept; none: the user's keyring (and the older key file).
    destinations::KeyStore* stream_keys = nullptr;
    // The clock the frame reads; the steady clock unless a test steps it.
    std::function<Clock::time_point()> now;
    // Only the program itself starts the private OBS's housekeeping and writes crash reports.
    bool start_process_services = true;
    // The maker's service that bug reports and set-up pings go to (empty: nothing is sent), and
    // this machine's identifier (none: the system's machine id).
    std::string maker_service_origin;
    // Where the update check asks for the current release (empty: no check is made).
    std::string update_service_origin;
    std::function<std::optional<std::string>()> machine_id;
    // Outside hosts of the stream health checks: the reachability probe's targets ("A.B.C.D:PORT",
    // tried in order; empty: no probe runs) and the upload test's endpoint (empty: no test).
    std::vector<std::string> reachability_targets;
    std::string upload_test_endpoint;
    // AI image generation's hosted service and inference service; the settings' keys point
    // them elsewhere.
    std::string image_service_origin;
    std::string image_inference_origin;
};

// The real services of this build, with the stand-ins where a subsystem is not built yet.
Services default_services();

// What the show model's OBS work goes through, given the App's OBS control handle.
std::unique_ptr<ShotObsPort> shot_obs_port(ObsControl& obs);
// What staging and TAKE go through, given the App's OBS control handle.
std::unique_ptr<StagingObsPort> staging_obs_port(ObsControl& obs);
// A port for a build without the staging operations: connected never, every call logged.
std::unique_ptr<StagingObsPort> staging_obs_not_available();
// The staging code's neighbours in the App: outcomes reach its status line and its log.
std::unique_ptr<StagingHooks> staging_hooks(App& app);
// What the cue code asks of the App: its mode and side panel.
std::unique_ptr<CueHooks> cue_hooks(App& app);
// What the Settings window asks of the App: OBS, the monitors, diagnostics, the folder settings.
std::unique_ptr<SettingsWindowHooks> settings_window_hooks(App& app);
// What the main windows ask of the App: the show's files, the guest room, OBS's reports.
std::unique_ptr<MainWindowsHooks> main_windows_hooks(App& app);

// What the show file desk asks of the App (show_files_link.cpp).
std::unique_ptr<ShowFileHooks> show_file_hooks(App& app);
// What the diagnostics, Tools and Show Structure desks ask of the App (their *_link.cpp).
std::unique_ptr<DiagnosticsHooks> diagnostics_hooks(App& app);
std::unique_ptr<ToolsHooks> tools_hooks(App& app);
std::unique_ptr<ShowStructureHooks> show_structure_hooks(App& app);

// A port without an OBS control handle (a stand-in ObsControl): connected never, every call logged.
std::unique_ptr<ShotObsPort> shot_obs_not_available();

}  // namespace app

class App : public window_shell::ShellApp, public app::DeskContext {
public:
    // `args` is the command line after the program name.
    explicit App(std::vector<std::string> args);
    App(std::vector<std::string> args, app::Services services);
    ~App() override;

    // The toolkit's interface.
    void update() override;
    bool on_close_requested() override;
    void on_exit() override;
    // Files dropped onto the window go to Bulk Media's import.
    void on_files_dropped(std::vector<std::string> paths) override;
    std::optional<std::chrono::milliseconds> repaint_after() override { return frame_.repaint_after; }
    ImVec4 clear_color() override;
    void set_host(window_shell::WindowHost* host) override { host_ = host; }

    // The status line (every panel's outcome goes here) and its plain form.
    void set_status(std::string text, bool is_error) override;
    // A slide show's timer ends (a TAKE took it off): its first slide goes back into OBS.
    void end_slide_timer(const app::ShotId& shot);
    // Notes a named rectangle of this frame for the guided tour: the last drawn item's, or `rect`.
    void note_anchor(const std::string& name);
    void note_anchor(const std::string& name, app::AnchorRect rect);
    // The same for an item inside the current scrolled region, which scrolls to show the current
    // step's area the first time it is drawn.
    void note_anchor_clipped(const std::string& name, app::AnchorRect rect, bool keep_first = false);
    // A tour of these steps starts on step 1 (onboarding/tour_run.cpp); a show carrying steps
    // starts its tour, in Show, as it opens.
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
    app::TourBarActions tour_bar();
    void apply_tour_bar(const app::TourBarActions& actions);
    // The show and the window's staging now, as Back keeps it for a step.
    app::TourSnapshot project_file_json() const;
    // Back: the step's show, mode and staging as the snapshot has them, the staging queued.
    void tour_restore_step(const app::TourSnapshot& snapshot);
    // Puts a step's show back while the tour runs on.
    void tour_back(show::ProjectFile document);
    const app::TourState& tour() const { return tour_; }
    // The open show's name, guest layout, rows and running outputs.
    app::ShowStructure loaded_show_structure() const;
    // The tutorial run, while KORVANE_TUTORIAL names its folder.
    const std::optional<app::TutorialRun>& tutorial() const { return tutorial_; }
    // What tour steps wait for, now: the counters the operations raised and the window's flags.
    app::TourTally tour_tally();

    bool recovered_from_crash() const { return recovered_from_crash_; }
    bool started_after_crash() const { return started_after_crash_; }
    bool has_unsaved_changes() const { return services_.show_files->has_unsaved_changes(); }
    bool guest_room_running() const;
    std::string window_title() const;

    // Read access for panels and tests.
    const app::StatusLine& status() const { return status_; }
    const settings::AppSettings& settings() const override { return settings_; }
    app::ShowModel& show() override { return *show_; }
    const app::ShowModel& show() const override { return *show_; }
    app::ObsControl& obs_control() override { return *services_.obs; }
    // Staging and TAKE over the show.
    app::StagingDesk& staging() { return *staging_; }
    const app::StagingDesk& staging() const { return *staging_; }
    // Rundowns, cues and Swap.
    app::CueDesk& cues() { return *cues_; }
    const app::CueDesk& cues() const { return *cues_; }
    void show_side_tab(app::SideTab tab) { side_tab_ = tab; }
    // The side tab, shown in front of a selected shot's properties.
    void open_side_tab(app::SideTab tab) {
        side_tab_ = tab;
        library_first_ = true;
    }
    // The microphone check (audio/mic_check_link.cpp): asks the plugin to listen to the shot's
    // input; `feed_probe` marks the named shot's check pending and takes `data` as the plugin's
    // result for it (its id and input set to the check's); answers why it could not.
    void check_shot_microphone(const app::ShotId& id);
    // What a shot's Level section says of its sound (audio/shot_audio_link.cpp): none for a shot
    // without sound, or with nothing to say; the second form reads a shot being edited.
    std::optional<app::ShotAudioStatus> shot_audio_status(std::size_t layer, std::size_t shot) const;
    std::optional<app::ShotAudioStatus> shot_audio_status_of(const app::Shot& shot) const;
    // Set level: an 8 s listen to the shot's live sound, then its trim to the show's standard;
    // the "Level the show's sound" window walks every live sound through it.
    void start_set_level(const app::ShotId& id);
    void open_level_window();
    app::SetLevelRuns& set_levels();
    std::optional<std::string> feed_probe(const std::string& shot_name, nlohmann::json data);
    // "🎚 Set level" on the named shot; the data last fed to its check (feed_probe) comes back as
    // the plugin's result of the listen, so a run can be replayed without a microphone.
    std::optional<std::string> feed_set_level(const std::string& shot_name);
    const app::MicChecks& mic_checks() const { return mic_checks_; }
    app::SideTab side_tab() const { return side_tab_; }
    const app::PictureEditors& picture_editors() const { return editors_; }
    app::PictureEditors& picture_editors() { return editors_; }
    app::Clock::time_point now() const override { return services_.now(); }
    // The canvas is wider than tall and the show makes a 9:16 picture beside it.
    bool portrait_room() const;
    const app::DockKeep& side_dock() const { return dock_; }
    // A new sound or badge on a row (or a new shot on any other row), opened as the pending new shot.
    void add_sound_or_badge_slot(std::size_t row);
    // Build: the rows panel's requests, ADD and the part order (build_link.cpp).
    app::BuildDesk& build();
    // The show's sound: channels, faders, solo and the filter stacks (audio_link.cpp).
    app::AudioDesk& audio() { return *audio_; }
    // The MIDI control surface: its thread, port list and last values (midi_link.cpp).
    app::MidiLink& midi();
    // The PTZ cameras: their moves, reports, Preview placeholders and the covered TAKE, and
    // their panel (ptz/, its hooks in ptz_link.cpp).
    app::PtzDesk& ptz_desk();
    friend class app::PtzLink;
    // Saves the settings at once, as every change to them does.
    void save_settings() override;
    // The settings for a panel's immediate change, followed by save_settings().
    settings::AppSettings& edit_settings() override { return settings_; }
    app::AppMode mode() const override { return mode_; }
    // Every change of mode goes through here, with the clean-ups of each direction (build_mode.cpp).
    void set_build_mode(bool build);
    // The 9:16 monitor: Build opens it and leaving Build puts it back as it was.
    bool portrait_monitor_open() const { return editors_.tall_monitor_open; }
    // The portrait (9:16) picture of Build, Preview or Program as its portrait scene shows it
    // (portrait_link.cpp).
    app::PortraitPlan portrait_picture_plan(app::PictureMode mode) const;
    // Whether the portrait scene of that side (B: true) shows the plan it should now and, when
    // asked, OBS has no build of it pending.
    bool portrait_side_ready(bool side, bool wait_for_updates) const;
    void set_portrait_monitor_open(bool open) { editors_.tall_monitor_open = open; }
    // Scrolling words (scroll_words_link.cpp): a ScrollText shot's page written for the canvas
    // (none for other shots, or when it can't be written); a command for a shot's page, sent by
    // the next frame in order; whether OBS said it has no browser source (unknown: false).
    std::optional<std::string> scroll_page_for(const app::Shot& shot);
    // The pages of shots the show no longer holds (deleted, or of a show closed) go.
    void sweep_scroll_pages();
    void queue_scroll_command(app::ScrollCommand command);
    bool obs_lacks_browser_source() const;
    app::ScrollWords& scroll_words();
    // Build's edits and cue glue (build_mode.cpp, cue_undo_link.cpp): what the Build editor
    // holds open is dropped (the new shot, the PiP picture); window captures find their windows
    // in the last list again; the one cue undo step, asked for and carried out by the frame.
    void drop_open_build_edits();
    void rematch_capture_windows();
    // Asks OBS for its window and display lists when the show's captures waiting on them change.
    void capture_upkeep();
    bool cue_undo_ready() const;
    void request_cue_undo() { frame_undo_requested_ = true; }
    void edit_menu();
    void decide_cue_undo();
    void carry_out_cue_undo();
    // Tools menu: what it shows, and its requests carried out after the top bar (tools_link.cpp).
    app::ToolsDesk& tools_desk();
    // The Stream Deck (deck/, its hooks in deck_link.cpp).
    app::DeckDesk& deck_desk();
    friend class app::DeckLink;
    // The Start screen, Pre-show window and show form, the folder settings and the close dialog
    // (main_windows/).
    app::MainWindowsDesk& main_windows_desk();
    const app::MainWindowsDesk& main_windows_desk() const;
    friend class app::AppMainWindowsHooks;  // main_windows_link.cpp
    // The OBS connection: the form and attempts, the readiness check, OBS's reports, the
    // watchdogs and the resync (obs_connection/).
    app::ObsConnectionDesk& obs_connection_desk();
    const app::ObsConnectionDesk& obs_connection_desk() const;
    friend class app::AppObsConnectionHooks;  // obs_connection_link.cpp
    // The Settings window and "Video tools needed" (settings_window/).
    app::SettingsWindowDesk& settings_window_desk();
    friend class app::AppSettingsWindowHooks;  // settings_window_link.cpp
    // Opens the Settings window at its Advanced tab.
    void open_advanced_settings();
    // AI image generation (titles/ai_image_link.cpp): the Library's "✨ AI Generate" opens the
    // window when a service is set up (else Settings › Advanced); the window's press starts one
    // request; the frame takes its result and brings the picture into the Media Library.
    void open_generate_image();
    void generate_image_window();
    void start_image_generation();
    void image_generation_results();
    // Where a generated picture is saved; none without a Bulk Media or show media folder.
    std::optional<std::filesystem::path> image_output_folder() const;
    ai_image::ServiceOrigins image_service_origins() const;
    // A new show media folder (another show, a new name, a new media folder setting) is made,
    // listed, and becomes OBS's recording folder when recordings go there.
    void show_media_folder_check();
    void point_recordings_to_show_folder();
    // The pictures of files as textures, decoded off the frame and uploaded by it.
    app::TextureCache& textures();
    void texture_upkeep();  // the frame's: finished decodes become textures
    // Lets every such texture go while the context they were made in is still current.
    void release_textures();

    // Build's side panel requests (side_requests_link.cpp): the record made empty before the side
    // areas and carried out after them, and the App's answers to Build's hooks.
    void begin_side_requests();
    void carry_out_side_requests();
    app::SidePanelRequests& side_requests();
    // The PiP picture opened on a shot (none: the draft), replacing the open one when there is
    // something to select; outside plain Build the side panel turns to PiP (pip_link.cpp).
    bool build_picture_items(std::optional<std::pair<std::size_t, std::size_t>> shot);
    // The box editor over Build's Preview picture, in step with Build's selection; `click_taken`
    // when the layout areas took this frame's click (pip_link.cpp).
    void picture_editor_overlay(const app::ScreenRect& picture, bool click_taken);
    void wire_side_request_hooks(app::FunctionBuildHooks& hooks);
    // OBS's camera and NDI lists asked for again ("Connect to OBS first." while disconnected).
    void refresh_obs_lists();
    // The file copied into the show's media folder under a free name, its display name with it;
    // the copy's path, or none (the status line says why).
    std::optional<std::string> copy_into_media_folder(const std::string& path);

    // Show files (show_files/): saving, opening with OBS's video, Save As, the recovery snapshot,
    // the travel pack's job and the show's name (show_files_link.cpp).
    app::ShowFileDesk& show_file_desk();
    const app::ShowFileDesk& show_file_desk() const;
    // What that desk asks of the App: the tour that follows an opened show, a save counted for
    // the tour, the keyring's store.
    void tour_follows_opened_show(const std::vector<show::Step>& tour);
    void count_show_saved();
    credentials::CredentialStore& credential_store();
    // The guest room's name for invitations: the show's name, else the room base name.
    std::optional<std::string> room_display_name() const;
    // Rundown sheets (rundown_sheet_link.cpp): where the last sheet of the rundown in view was
    // saved, the two sheet items of a menu, a sheet started into a chosen file (the save dialog
    // skipped), the job while one runs, and the writer it hands the finished sheet to.
    std::optional<std::filesystem::path> rundown_sheet_path() const;
    void rundown_sheet_menu_items();
    void start_rundown_sheet(const std::filesystem::path& path);
    bool rundown_sheet_running() const { return sheet_job_ != nullptr; }
    const app::RundownSheetJob* rundown_sheet_job() const { return sheet_job_.get(); }
    void set_sheet_writer(std::shared_ptr<app::SheetWriter> writer) { sheet_writer_ = std::move(writer); }
    // The inputs' levels and balances as OBS and the companion plugin report them.
    const app::LevelReports& level_reports() const { return levels_; }
    // OBS's statistics while connected: the separate-file guard and the stage figures.
    const app::StreamWatch& stream_watch() const { return stream_watch_; }
    // Stream health: the history on file, the live statistics, the machine load, the steadiness.
    app::StreamHealthState& health();
    // The settings a stream runs with, from what Korvane last learned of OBS.
    stream_health::StreamSetup stream_setup() const;
    // What the status bar reads this frame.
    app::StatusBarModel status_bar_model();

    // Going live (going_live/): destinations and their keys, Start Stream, destination tests.
    app::GoingLive& going_live() { return live_; }
    const app::GoingLive& going_live() const { return live_; }
    void start_stream();
    void stop_stream();
    void stop_site_outputs();
    void merge_destination_keys();
    void fill_stream_key_cache();
    // The keyring's work off the frame (keyring_jobs.h), its answers applied by the event pump
    // (a tool that draws one panel alone applies them itself); the status line says so while it
    // waits.
    app::KeyringJobs& keyring();
    void keyring_answers();
    // The settings' credentials, read from the keyring off the frame at start
    // (settings_credentials.cpp).
    void read_settings_credentials();
    void take_settings_credentials(const std::vector<settings::CredentialRead>& reads);
    bool destination_is_set_up(const korvane::Uuid& id) const;
    void select_destination(const app::SiteEntry& entry, bool editable);
    // The app-mode browser that opens site pages; none when there is none.
    std::optional<std::filesystem::path> open_destination_page();
    void update_test_outputs();
    void end_destination_test(const std::string& why);
    // OBS's stream output is live (as the stream status or the output poll last said).
    bool streaming_now() const { return obs_connection_desk().obs_view().streaming || live_.stream_active; }
    bool in_tutorial_run() const;
    // The show's selection (show_destinations.cpp): `id` selected last, or left out.
    void set_in_show(const korvane::Uuid& id, bool selected);
    app::SiteEntries site_entries() const;
    // Forgets the destination's keys, then its record; a record whose keys the keyring keeps
    // stays on `destinations_to_remove` until a later keyring pass. False: no such destination.
    bool remove_destination_for_good(const korvane::Uuid& id);
    // Preflight's streaming sections (destinations_section.cpp, stream_health_list.cpp) and
    // the destinations panel (destinations_panel.cpp).
    void preflight_destinations();
    void destinations_list(bool editable);
    void destinations_details(bool editable);
    void destinations_panel(const korvane::Uuid& id, bool editable);
    void stream_health_section(bool& upload_test_requested);
    // Site icons (site_icons_link.cpp): the fetch that opening a site's page starts when the
    // destination has no icon file and none is under way; the frame's intake of finished
    // fetches, which also loads every destination's icon file not looked at yet; forgetting an
    // icon (its file and picture) when the page address changes; the loaded picture, if any.
    void start_site_icon_fetch(const korvane::Uuid& id, const std::string& page_url);
    void collect_site_icons();
    void forget_site_icon(const korvane::Uuid& id);
    void* site_icon(const korvane::Uuid& id) const;
    // The Stream Monitor and the Stream Health Report windows (stream_monitor_link.cpp), drawn
    // while their flags are set.
    void stream_monitor_window();
    void stream_health_report_window();

    // The maker's service (maker_service_link.cpp): a set-up stage reached, told once per machine
    // when pings are allowed; a bug report from the dialog, whose outcome the frame shows.
    void send_setup_milestone(telemetry::SetupMilestone stage);
    // `summary` is the report's description of the desk; the machine's own lines without one.
    void send_bug_report(std::string source, const std::string& description, std::optional<std::string> contact_email,
                         std::optional<std::string> summary = std::nullopt);
    // The diagnostics summary, OBS's version read for it and the send button (diagnostics_link.cpp),
    // and what that desk asks of the App: the window's facts, OBS's readiness check, its plugin folder.
    app::DiagnosticsDesk& diagnostics_desk();
    void add_diagnostics_facts(app::DiagnosticsFacts& facts);
    app::ObsReadiness& obs_readiness();
    std::string diagnostics_plugins_folder() const;
    const std::optional<std::string>& bug_report_reply() const { return bug_report_reply_; }
    // Remote guests in the show (guests/): the room's state and the look-ups' view of it, guests
    // put into shots, the per-frame guest-page pass and the guest lists.
    app::GuestRoomState& guest_room() { return guest_room_; }
    const app::GuestPages& guest_pages() const { return guest_pages_; }
    app::GuestView guest_view() const { return {*show_, settings_, guest_room_}; }
    void assign_guest_to_shot(const app::ShotId& shot, const std::string& stream_id);
    struct GuestShotState {
        bool in_preview = false;
        bool on_program = false;
        bool operator==(const GuestShotState&) const = default;
    };
    GuestShotState guest_shot_state(const std::string& stream_id) const;
    void restage_current_live_guest();
    void sync_guest_sources();
    void empty_guest_boxes(const std::string& stream_id);
    void cut_shot_pictures(std::vector<app::ShotId> shots);
    // A guest's picture shape, from the sizes the guest lists report (guests/guest_picture_fit.cpp):
    // a change refits the browser sources, crops and looks of that guest's shots.
    void note_guest_orientations(const std::vector<vdo_ninja::GuestResolution>& sizes);
    void fit_guest_picture(const std::string& stream_id, bool portrait);
    void refit_queued_guests();
    // The guest room's life (guests/room_*.cpp): its name, keys and pages; admitting, placing,
    // kicking and renaming guests; the live stage of each guest with the host.
    app::GuestRoomLife& room_life();
    void new_show_room();
    void reset_guest_room();
    void start_guest_room();
    void ask_new_show();  // "🎬 New Show": at once, or after "Start a new show?"
    void set_room_base(const std::string& show_name);  // Guest setup's "Show name:"
    void request_stop_guest_room();
    // A guest invited by name: listed with a new id and seated in the first free place.
    void invite_guest(const std::string& typed);
    // In Show (but for a tour on its own screens) an invite opens its link in the invite window.
    bool invite_opens_window() const;
    std::vector<app::GuestPlace> guest_shot_choices() const;
    // A black guest shot re-linked to a guest in the room, or deleted.
    void relink_black_shot(const app::ShotId& shot, const std::string& stream_id);
    // The invite link and QR code window (guests/invite_window.cpp): opened on a guest's own link or
    // the room's public one (the waiting room's), drawn by the frame, its choice carried out there.
    app::InviteDesk& invite_desk();
    std::optional<std::string> waiting_room_link() const;
    void open_public_invite();
    void open_guest_invite(const std::string& stream_id);
    void invite_window();
    void close_invite_window();
    std::optional<banner::RgbaPicture> invite_qr_image(const std::string& link);
    // "Join card.png" in the show's media folder; none (with a status line) when it can't be made.
    std::optional<std::filesystem::path> save_join_card(const std::string& link);
    // The join card on the top layer, staged in Preview; false when it couldn't be.
    bool put_join_card_on_screen(const std::string& link);
    void delete_black_shot(const app::ShotId& shot);
    // The Guests tab with every section drawn one after the other, for headless runs that have
    // no side panel (korvane-dev guests).
    void guests_tab_unfolded();
    // The Feeds tab (feeds/, its hooks in feeds_link.cpp): OBS's cameras and NDI sources, the
    // chosen feed's picture or PTZ panel, the table that puts a feed into a place, and the guest
    // tiles at the top of the Guests tab.
    app::FeedsDesk& feeds_desk();
    friend class app::FeedsLink;
    // A director page as answering or not, from its guest list's last good answer.
    app::PageState director_page_state(const char* page) const;
    // Live guests mode and featuring one guest (guests/live_guests_mode.cpp).
    void set_live_guests_mode(bool on);
    bool live_guests_mode_on() const;
    void spotlight_guest(const std::string& stream_id);
    // A change of the live stage's look: saved, and applied in Show, once nothing is held down.
    void apply_looks_change(bool changed, bool rebuild, bool held, bool window_form);
    // The featured guest put up again after their stage changed, while in Preview or on air.
    void refresh_spotlight_guest();
    // A seated player's click (guests/spotlight_seats.cpp): the first gives them the Spotlight
    // cue's seat, the next puts that cue in Preview, one while it is up brings their table back
    // into Preview. Nothing goes on air by itself; a show without a Spotlight cue ignores it.
    void toggle_spotlight(const std::string& stream_id);
    // The cue that seats the guest, never the Spotlight cue: the one in Preview, else on air,
    // else the table they last left, else the first in the rundown in view.
    std::optional<app::ShotId> seat_cue(const std::string& stream_id, const app::ShotId& spotlight_cue);
    void spotlight_row();
    // The run-of-show panel under the monitors and its faces (guests/run_of_show_panel.cpp,
    // live_guests_row.cpp): the header, the Spotlight seats (true when they took the cue strip's
    // place), the Live guests row with the host column; the tiles' pages, stills and listening.
    void run_of_show_panel();
    bool spotlight_face();
    void spotlight_seats_row(const app::ShotId& cue, const app::ShotId& seat);
    void live_guests_row();
    void host_camera_chooser(float width);
    void toggle_live_tile_listen(std::size_t position);
    void live_tiles_upkeep();
    void take_live_tile_still(std::uint64_t tile, const obs::StillPicture& picture);
    // The recorder's names of tile n's picture and its 🎧 (from 0).
    static std::string live_tile_label(std::size_t position);
    static std::string live_tile_listen_label(std::size_t position);
    // OBS's statistics as the event intake takes them (korvane-dev feeds its own).
    void take_obs_stats_report(const nlohmann::json& stats) { take_obs_stats(stats); }
    // The stop (guests/room_stop.cpp): hang-ups through the pages, then the pages go.
    void stop_guest_room();
    void remove_director_pages();
    std::vector<std::string> room_guests_staged() const;
    std::vector<std::string> room_and_waiting_guest_ids() const;
    std::vector<app::ShotId> guest_name_band_shots(const std::string& stream_id) const;
    void close_director_browsers();
    void admit_guest(const std::string& stream_id);
    void place_in_live_guests(const std::string& stream_id);
    void take_guest_out_of_live_guests(const std::string& stream_id);
    void out_of_lineup(const std::string& stream_id);
    void kick_guest(const std::string& stream_id);
    void hang_up_guest(const std::string& stream_id);
    void forget_guest(const std::string& stream_id);
    void rename_guest(const std::string& stream_id, const std::string& name);
    void show_guest_group(const std::string& stream_id);
    std::size_t live_guests_layer();
    std::optional<app::ShotId> put_guest_on_stage(const std::string& stream_id);
    void rebuild_guest_stages();
    void set_live_host_pip(bool on);
    void guest_name_banners();
    std::string stage_label(const guests::StageKey& key) const;
    std::string name_band_image(const std::string& label, const show::NormRect& rect);
    // Where the room's guests show in the show; the Live guests groups re-evaluated after the
    // guest list changed; the room pages' seat checks and browser windows (guests/room_pages.cpp).
    std::vector<app::GuestShowEntry> guest_show_entries() const;
    void recheck_layout_group(const app::ShotId& group);
    void recheck_live_guests_groups();
    void groups_to_recheck_upkeep();
    void handle_room_seat_result(const std::string& page, const app::SeatCheck& check);
    void director_browsers_upkeep();
    void draw_guest_is_in();

    // The monitors (monitors/): the strip of Preview, 9:16 and Program panes drawn in a region
    // (its right edge returned), each monitor's picture or status, and their feeds.
    float monitor_area(float x0, float y0, float x1, float y1);
    app::MonitorFeed monitor_feed(app::MonitorBus which);
    std::optional<void*> portrait_monitor(int index);
    app::MonitorDesk& monitors();
    app::MonitorDesk* monitors_if_made() { return monitors_.get(); }
    app::MonitorWindows& monitor_windows();
    // Asks OBS for a projector window of that video mix, unless one was asked for within 2 s.
    void open_obs_projector(obs::VideoMixKind kind);
    // The monitors ask for their feeds again once OBS's video is no longer switching.
    void monitors_restart();
    // The Program and Preview bus titles and levels beside the bus meters (monitors/bus_meters.cpp):
    // levels from OBS's own NDI outputs, the plugin's scene peaks and the staged shots; the
    // balance of a bus (side 0 Program, 1 Preview).
    std::pair<std::string, std::string> monitor_bus_labels() const;
    app::MonitorBusLevels monitor_bus_levels();
    std::optional<std::pair<float, float>> bus_level(const std::vector<app::StagedSound>& staged, std::uint8_t side) const;
    // The media library (library/): the show's media folder listed and measured, the Library,
    // Trim and Picture tabs, the media viewer and posters; what its desk asks of the rest of the
    // window (library_link.cpp).
    app::LibraryDesk& library_desk();
    std::unique_ptr<app::LibraryHooks> library_hooks();
    friend class AppLibraryHooks;
    // Bulk Media (bulk_media/): the window's state for the run, its window and the actions it
    // queued, the import of dropped and picked files (one job at a time) and its report, and the
    // listing of the Bulk Media folder (made when first wanted, then kept current).
    app::BulkMediaDesk& bulk_media_desk();
    // What the desk asks of the media library, the viewer and the folder chooser (bulk_media_link.cpp).
    std::unique_ptr<app::BulkMediaHooks> bulk_media_hooks();
    friend class AppBulkMediaHooks;
    // Titles, slideshows and lower thirds (titles/): the Text tab's copy of a title's words,
    // opened, applied and filled from a text file; the Slides tab's working copy of a slideshow
    // and the Library's pictures toggled in it; the Style tab's lower-third draft.
    app::TitleTabs& titles();
    void text_tab();
    void open_in_text_tab(const app::TextTarget& target);
    void load_words_into_text_tab(const std::string& path);
    void apply_text_tab_copy();
    void words_window();
    void slides_tab();
    void open_slides_editor(std::size_t row, std::size_t shot);
    void toggle_library_slide(const std::filesystem::path& path);
    // The slide show the Library's pictures go into: the one being edited, else the draft or the
    // selected shot when it is a slide show; the editor opened on it for them.
    std::optional<app::TextTarget> slide_show_target() const;
    bool slides_editor_on_target();
    void add_library_slides(const std::vector<std::filesystem::path>& paths);
    // The working copy onto its shot at once, while edits go live.
    void put_live_slides_edit();
    void style_tab();
    // Sends a scrolling shot's page one transport step: "play", "pause", "top" or "end".
    void scroll_step(const app::ShotId& shot, const std::string& step);

    // Onboarding (onboarding/): the set-up card's rows, the companion plugin, Quick Status and
    // the permission rows with the local-network check.
    bool needs_private_obs() const;
    void install_companion_plugin();
    static std::string obs_plugins_folder(const settings::AppSettings& settings);
    // The set-up card's rows as last drawn, in order.
    const std::vector<app::SetupRow>& setup_rows() const;
    std::vector<app::StatusCheck> quick_status_checks() const;
    // The open show's own checks: media, microphones, levels, routing, layers and guests.
    std::vector<app::StatusCheck> preshow_checks() const;
    // Looks for the show's files again, at most once a second, for the checks the Pre-show window
    // shows: a file renamed away since opening shows up there.
    void look_for_show_files();
    static app::LightCounts status_light_row(const std::vector<app::StatusCheck>& rows, bool ok_head_with_tip,
                                             const std::function<void(const app::StatusCheck&)>& after_row);
    std::vector<app::StatusCheck> permission_status() const;
    void permission_button(app::PermissionButton button, app::AccessKind kind);
    void start_network_check();
    app::Onboarding& onboarding();
    // The Preflight Checklist window (onboarding/preflight_window.cpp), drawn while it is open.
    void preflight_window();
    // The end of the frame: lights the current tour step's area with the pulsing ring.
    void tour_highlight();
    // The top of the frame in a tutorial run: its input, drops, connect, start and close.
    void tutorial_step();
    // The tops of its Streaming and Recording tabs (onboarding/preflight_output_tabs.cpp): the
    // upload test with the bitrate fields, and the restart of Korvane's OBS.
    void preflight_streaming_tab();
    // The Recording tab (onboarding/preflight_recording_tab.cpp): its summary row is Quick
    // Status's "Recording" row of `checks`.
    void preflight_recording_tab(const std::vector<app::StatusCheck>& checks);
    void recording_pickers(const obs::ui_event::RecordingSetup& setup, bool enabled);
    bool recording_now() const;
    // Its Video and Audio tabs (onboarding/preflight_video_tab.cpp, preflight_audio_tab.cpp):
    // OBS's video with its editing grid, what runs on OBS's video (this run's outputs and the
    // output poller's list), the switch of a portrait show to 16:9; the buses and the layers.
    void preflight_video_tab();
    app::OutputsAtSwitch outputs_on_obs_video() const;
    void make_show_16x9();
    void preflight_audio_tab();
    // The audio self-test of the "🔍 Preview Audio" tab (onboarding/audio_self_test_link.cpp):
    // Run Test, the frame's step while the window is open, its end when the window closes, the
    // reason a Preview level never came, and its layer removed after a lost connection.
    void start_audio_self_test();
    void audio_self_test_step();
    void end_audio_self_test();
    std::string audio_test_no_level_reason(const std::string& input_name) const;
    void remove_self_test_layer(const app::AudioSelfTest& test);
    void self_test_connection_lost();
    void self_test_after_connect();
    void preview_audio_tab();
    bool restart_button_shown() const;
    void restart_obs_button();
    void start_upload_test();
    void upload_test_upkeep();
    // Whether Korvane's OBS may be restarted now: its own, connected, and nothing live.
    bool can_restart_obs() const;

private:
    void run_tour_step();
    void enter_tour_step(std::size_t index);
    // One of Back's actions; false when it waits for its pictures and stays queued.
    bool run_tour_action(const app::TourAction& action);
    // Whether every part of the layout groups the cue picks is made in OBS.
    bool tour_cue_ready(const app::Cue& cue) const;
    void tour_recording_step(std::size_t index);
    // The frame's steps, in the order the frame runs them (frame.cpp).
    void focus_hook();
    void startup_switches();
    void quit_rewiring();
    void update_window_title();
    void pump_events();
    void apply_obs_news(app::ObsNews& news);
    void apply_obs_event(obs::UiEvent& event);
    bool take_mic_check_event(obs::UiEvent& event);  // true: a mic check's, and taken
    bool take_set_level_started(const std::string& input, std::optional<std::uint64_t> probe_id,
                                const std::optional<std::string>& error);
    bool take_set_level_result(const obs::InputProbeResult& result);
    // A shot's level trim to OBS; while its input is still to be renamed (its name changed, OBS
    // not yet told) the trim waits for the shot's update, at most 5 s.
    void send_shot_level(const app::Shot& shot);
    void send_owed_levels(const std::optional<app::ShotId>& updated);
    // Notes a shot's sound input renamed; a level write to its old name that OBS refused meanwhile
    // is sent again under the new one instead of shown. True: the event was such a refusal.
    bool take_level_event(const obs::UiEvent& event);
    void draw_level_window();
    // The cameras' microphones (camera_mics.cpp).
    void load_camera_mics();
    void store_camera_mic(const std::string& camera, const std::optional<std::string>& microphone);
    void remember_created_camera_mic(const app::ShotId& id);
    void settings_notices();
    // The monitor windows (monitors/monitor_windows_link.cpp): the Monitors menu's controls,
    // OBS's projectors, the automatic pick of OBS's NDI outputs and every open window's frame.
    void monitor_windows_controls();
    void start_ndi_monitoring();
    void monitor_windows_after_connect();

public:
    // Asks for the monitors' NDI sources to be picked again, after a discovery round of its own.
    void request_monitor_source_pick();
    // The frame's step: once discovery is idle, a monitor without a source gets OBS's own NDI
    // output of its kind, else the first source named for it.
    void monitor_source_pick();

private:
    void draw_monitor_windows();
    // One "{}  {} / {}" line per media shot staged in Program (or Preview) whose position and
    // length OBS reported.
    std::vector<std::string> media_progress_lines(bool program) const;
    // The Show Structure window and the show's stranded overlay layers (show_structure_link.cpp).
    app::ShowStructureDesk& show_structure_desk();
    void draw_central_panel();
    // The main window's side, centre and strip columns for this frame (app::column_widths).
    app::ColumnLayout column_widths() const;
    app::ColumnInputs column_inputs() const;
    // The side panel floats over the window's lower right corner rather than taking a column.
    bool side_dock_floats(const app::ColumnLayout& columns) const;
    // What the show's sound list asks of the guest room (the Audio tab's strips, the columns).
    app::SoundListGuests sound_list_guests() const;
    // The rows panel, the group chooser and the "Delete Layer?" confirmation (build_link.cpp).
    void draw_build_area();
    // The rows panel's body at the cursor, with its header's requests carried out; in Build it
    // fills the docked window, in Show the side panel's Build tab.
    void rows_panel_body();
    // The cue being built: its name, length, background audio and notes, under the rows.
    void cue_properties_card();
    // The cue Build panel in the side panel, in Build (build_link.cpp).
    void draw_cue_build_panel();
    // The Screen Capture choices of the shot draft: the lists OBS gave, asked once per opening.
    // The shot kinds the connected OBS can make; all of them until it has said (capture_lists.cpp).
    // The "🔊 Live Audio Sources" window while it is open, and what its Solo left muted
    // (live_audio_link.cpp); every frame.
    void live_audio_sources();
    // The side panel of the selected shot: Properties and the PiP tab (picture_editors_panel.cpp).
    void draw_picture_editors();
    void side_tab_body();
    void shot_editors_body();
    // Staging and TAKE in the frame (staging_link.cpp): the "⚠ Not filled yet" prompt, the
    // staging events of the pump, the Preview clears that came due, the TAKE button and key.
    void draw_pending_take();
    bool take_staging_event(obs::UiEvent& event);  // true: staging's, and handled
    void pump_staging_events();  // after the last message: the one push the events asked for
    void staging_upkeep();
    // The Source tab of Properties: the PTZ section of a camera shot, and the rows to come.
    void properties_source_body(app::Shot& shot);
    void compact_text_tab(std::size_t row, std::size_t index);
    // The draft's own editors (draft_editors_link.cpp): a title's words typed in its chooser, and
    // its slides in the Slides tab; both close when the draft goes.
    bool draft_words_open() const;
    void draft_words_editor();
    bool draft_words_being_typed() const;
    void carry_out_draft_editors(const app::ui::SourceChooserReports& reports);
    void draft_editors_upkeep();
    void close_slides_editor();
    // The Source tab's rows of the selected shot, raising side panel requests (side_requests_link.cpp).
    void shot_source_body(app::Shot& shot);
    // The Settings window's desk and what it asks of the App (settings_window_link.cpp).
    std::unique_ptr<app::SettingsWindowHooks> settings_window_hooks_;
    std::unique_ptr<app::SettingsWindowDesk> settings_window_desk_;  // after its hooks
    void start_audio();  // audio_link.cpp
    void audio_upkeep();
    void midi_upkeep();  // midi_link.cpp
    // The Audio Out tab in the space left to it (in the side dock), and the windows it opens,
    // drawn once a frame after the dock.
    void audio_out_tab();
    void draw_audio_windows();
    // The monitor output choice: a device OBS lists, by its place, or none to follow OBS.
    void apply_monitor_output(std::optional<std::size_t> device);
    // The show control column in Show mode, over OBS's outputs (show_column_link.cpp).
    void draw_show_controls();
    app::SlideTimers& slide_timers();
    // The rundown rows in play under the monitors, which the Live guests panel frames: the
    // rundown's menu, its cue cards and "+".
    void rundown_rows_in_play();
    float rundown_panel_height() const;
    // The stream and recording clocks and the replay buffer's arming; whether any is shown.
    bool draw_on_air_banner();
    void request_repaint_after(std::chrono::milliseconds delay);
    void first_run_ping();
    void bug_report_results();
    // The crash notice at the top of the window, with its bug-report form (maker_service_link.cpp).
    void draw_crash_notice();
    // Going live in the frame and the event pump (going_live/).
    bool take_going_live_event(obs::UiEvent& event);  // true: handled, no further report
    void going_live_upkeep();
    // The portrait scenes kept to their plans while the portrait picture is wanted (portrait_link.cpp).
    void portrait_upkeep();
    bool portrait_wanted() const;
    app::TileSources portrait_sources() const;  // the stills, sizes and canvas the tall tiles are made of
    // The tall picture of a mode as the portrait editor and the 9:16 monitor paint it, its
    // stills made textures (textures_link.cpp).
    std::vector<app::PictureTile> tall_canvas_tiles(app::PictureMode mode);
    // A tall-picture edit applied to the shots or the Build group's parts it names; the portrait
    // scenes then follow quickly for a second (portrait_link.cpp).
    void apply_portrait_edit(const app::PortraitEdit& edit);
    // Each frame while the PiP picture is open: its boxes' pictures, image files or OBS stills.
    void pip_textures_upkeep();
    void take_portrait_synced(bool side, std::uint64_t build, bool retry);
    // The queued scroll commands sent, and the 9:16 pages of scrolling words with words of their
    // own rewritten when their text changed (scroll_words_link.cpp).
    void send_scroll_commands();
    void portrait_pages_upkeep();
    // The separate-file (ISO) plan, twice a second while connected (iso_plan_link.cpp).
    void iso_plan_upkeep();
    // A still of every created shot input every 3 s (input_stills_link.cpp).
    void input_stills_upkeep();
    std::vector<std::string> armed_iso_names() const;
    void output_status_polls();
    void on_stream_state(bool active);
    void refuse_stream_start();
    // OBS lost while on air (outputs_cut_link.cpp): noted at the loss, told at once when OBS
    // has ended, checked against the next connection's outputs, cleared as each starts again.
    // Whether the operator was told at the loss.
    bool note_outputs_at_connection_loss();
    void outputs_cut_after_connect();
    void check_outputs_cut(bool stream_active, bool record_active);
    void outputs_started_again(bool stream, bool recording);
    // OBS's statistics and outputs (stream_watch_link.cpp); the level reports' watch.
    void stats_upkeep();
    void take_obs_stats(const nlohmann::json& stats);
    void take_stream_counters(double congestion, std::uint64_t skipped, std::uint64_t total, std::uint64_t bytes);
    void take_recording_state(bool recording);
    void take_separate_files_started(const std::vector<std::string>& names, std::optional<std::uint64_t> offset_ms);
    // Stream health (stream_health_link.cpp): the history, the live statistics and dips, the
    // plugin's steadiness, the machine load every 2 s and the reachability answers.
    void load_stream_health();
    void take_health_sample(const app::StatsSample& sample, bool recording);
    std::optional<app::WindowLoss> health_window_loss() const;
    void take_health_reading(const app::StageReading& reading);
    void take_stream_quality(const nlohmann::json& reply);
    void stream_health_at_start();
    void stream_health_at_end();
    void machine_load_upkeep();
    void reachability_upkeep();
    // The row of indicators along the bottom of the main window (status_bar_link.cpp).
    void status_bar();
    void levels_watch();
    void take_stream_key_back();
    void start_site_output(app::SiteOutput& output, const char* share);
    void destination_test_steps();
    std::optional<app::SitePlan> plan_site(const show::Destination& d, bool portrait, const app::KeyReads& read,
                                           std::string& failure);
    // Start Stream once the keyring has answered for the show's keys.
    void start_stream_with_keys(const app::KeyReads& read);
    destinations::KeyStore& stream_keys();
    void drop_destination(const korvane::Uuid& id);
    // What the keyring did with the keys of removed destinations that still had keys to delete.
    void key_removals_answered(const std::vector<std::pair<korvane::Uuid, korvane::Result<void>>>& removals);
    // The key cache is filled again: the keys changed (also while a fill was under way).
    void forget_key_cache();
    // The destinations panel's requests, applied after it is drawn (destinations_panel.cpp).
    void apply_destination_requests(show::Destination& d, app::DestinationRequests& asked);
    void start_destination_test(const show::Destination& d, bool confirmed);
    void start_destination_test_with_keys(const korvane::Uuid& id, const app::KeyReads& read);
    void open_site_page(const show::Destination& d, const std::string& address);

    // The guest lists (guests/guest_lists.cpp): the pollers of both rooms started while the room
    // runs, and what they report taken in each frame; the side panel's Guests tab.
    void guest_list_upkeep();
    void drain_room_guest_list();
    void drain_waiting_guest_list();
    void guests_tab();
    // The Guests tab's sections (guests/room_panel.cpp) and the room's upkeep after a stop.
    void guest_room_panel();
    void guests_list();
    void guest_setup_section();
    void guest_advanced_section();
    void director_pages_row();
    void set_room_key(bool waiting, const std::string& key);
    // A director page in a window of its own (guests/room_windows.cpp).
    void open_director_window(const std::string& page);
    void hide_director_window(const std::string& page);
    void send_director_pages_to_obs(const std::vector<std::string>& names);
    void director_windows_upkeep();
    void room_stop_upkeep();
    // The guests' picture sizes twice a second and their bitrate ladder every frame
    // (guests/guest_feed_upkeep.cpp).
    void guest_boxes_upkeep();
    void guest_ladder_upkeep();
    void ask_kicked_again();
    void draw_stop_room_confirm();
    void guest_room_upkeep();  // admit results, hang-up replies, the saved lineup, the room's dialogs
    // Slide shows on air (slide_shows_link.cpp): each frame times the staged slide shows
    // and sends their slide changes; a timer ends when its shot leaves Preview's roll.
    void slide_shows_upkeep();
    // The main windows' desk and what it asks of the App (main_windows_link.cpp).
    std::unique_ptr<app::MainWindowsHooks> main_windows_hooks_;
    std::unique_ptr<app::MainWindowsDesk> main_windows_desk_;  // after its hooks and the Settings window's desk
    std::unique_ptr<app::ObsConnectionHooks> obs_connection_hooks_;
    std::unique_ptr<app::ObsConnectionDesk> obs_connection_desk_;  // before the main windows' desk
    // The rundown sheet job's frame step, its progress window, the still OBS sent for it, the
    // save dialog's answer and what Preview gets back afterwards.
    void rundown_sheet_upkeep();
    void draw_rundown_sheet_window();
    void take_scene_frame(obs::ui_event::SceneFrame& frame);
    void ask_where_rundown_sheet_goes();
    void rundown_sheet_pick_upkeep();
    void restore_preview_after_sheet(const app::RundownSheetJob& job);
    void stop_rundown_sheet(const std::string& reason);
    void rundown_sheet_written(app::RundownSheetJob& job);
    // True when one of the picks is a layout group on Program: the cue can't be put into Preview
    // whole while another cue holds that group on air.
    bool cue_shares_on_air_part(const std::vector<app::CuePick>& picks) const;
    bool sheet_takes_portrait_stills() const;
    shm_ring::RingReader* sheet_portrait_ring(const app::RundownSheetJob& job);
    void take_portrait_still(app::RundownSheetJob& job);
    void act_on_guest_choice(const guests_table::GuestTableAction& action);
    // The selected guest's card under the guests table, and its requests carried out
    // (guests/guests_window.cpp).
    void guest_card();
    void carry_out_guest_card(const std::string& stream_id, const app::GuestCardRequests& requests);
    // The room panel's invite row and issue rows, and the admitted guests' join checks
    // (guests/room_issues.cpp).
    void invite_row();
    void room_issue_rows();
    void black_shot_rows();
    void join_checks_upkeep();
    // Stills of the room's people as textures (guests/guest_stills.cpp): the properties panel's
    // green room, the looks' host and guest; what OBS sent taken in by the event pump.
    void put_still(std::optional<app::StillTexture>& slot, const char* name, const obs::StillPicture& picture);
    void drop_still(std::optional<app::StillTexture>& slot);
    // True when the choice closes the invite window (the join card went on screen).
    bool carry_out_invite_choice(const std::string& link, const std::optional<std::string>& guest_name,
                                 bool public_link, const app::InviteChoice& choice);
    void take_invite_save_answer();
    app::ui::GuestFacePicture green_room_picture(const std::string& link);
    void green_room_upkeep();
    void take_green_room_still(const obs::StillPicture& picture);
    void take_guest_still(const std::string& source, const obs::StillPicture& picture);
    void keep_input_still(app::InputStill& still, const std::optional<std::string>& input);
    // The selected guest's face in the cue Build panel, and what its action area asked for.
    std::optional<app::ui::GuestFaceInputs> selected_guest_face();
    void carry_out_guest_face(const std::string& stream_id, const app::ui::GuestFaceReports& reports);
    // The Live guest looks editor (guests/live_looks_tab.cpp): the side tab, and the window in
    // Build with the 9:16 companion picture beside the stage.
    void live_guest_looks_tab(bool companion);
    void live_guest_looks_window();
    // The live stage editor inside the tab (guests/live_stage_editor.cpp): the canvas preview,
    // the 9:16 preview and the controls, with the frame's requests applied at its end.
    void live_stage_editor(const app::StageEditorFrame& frame, bool& stage_changed, bool& box_person_changed);
    bool live_stage_preview(const app::StageEditorFrame& frame, float width, float height);
    bool live_stage_picture(const app::StageEditorFrame& frame, float width, float height, bool portrait);
    bool stage_portrait_preview(const app::StageEditorFrame& frame, float width, float height);
    void live_stage_controls(const app::StageEditorFrame& frame, ::settings::LiveStage& stage,
                             app::StageEditorRequests& requests, std::optional<std::string>& guest_name,
                             bool& changed);
    // The pointer on a stage preview drawn at (x, y) of w × h, the last item being its
    // interaction area; true in the frame a drag of a part ends (guests/stage_pointer_link.cpp).
    bool draw_stage_preview(float x, float y, float w, float h, bool portrait);
    // One name band in the live stage's look at w × h points, as a texture.
    std::optional<app::StillTexture> render_stage_name_images(const std::string& name, std::uint32_t width,
                                                              std::uint32_t height,
                                                              const std::optional<app::StageBandMask>& mask);
    void update_guest_box_labels(const app::ShotId& place, const std::string& old_name,
                                 const std::optional<std::string>& old_label, const std::string& guest_label);

    // The set-up card's onboarding rows (onboarding/setup_card.cpp).
    void obs_status_row();
    void companion_plugin_row();
    void websocket_server_status();
    void poll_obs_install();
    app::PluginRowFacts plugin_row_facts() const;
    std::string obs_plugins_folder_trimmed() const;
    void refresh_plugin_state();
    void permission_step();  // the frame's, while OBS is connected

    // Korvane's own OBS installed on a thread of its own; the setup card connects once it is.
    void start_obs_install(bool connect_when_installed = true);
    std::vector<std::string> guest_inputs() const;
    std::vector<std::string> room_api_ids() const;
    std::vector<std::string> guests_in_rooms() const;
    std::vector<std::string> sound_file_inputs() const;


    app::Services services_;
    // After the services: the version's run uses them until it ends.
    std::unique_ptr<app::DiagnosticsHooks> diagnostics_hooks_;
    std::unique_ptr<app::DiagnosticsDesk> diagnostics_desk_;  // made with the App
    window_shell::WindowHost* host_ = nullptr;
    std::vector<std::string> args_;

    settings::SettingsFile* settings_file_ = nullptr;
    settings::AppSettings settings_;
    bool room_waits_for_credentials_ = false;  // the guest room starts once its keys are read
    std::unique_ptr<app::ShowServices> own_show_services_;
    app::ShowServices* show_services_ = nullptr;
    std::unique_ptr<app::ShowModel> show_;  // after the services it refers to
    std::unique_ptr<app::StagingHooks> staging_hooks_;
    std::unique_ptr<app::StagingDesk> staging_;  // after the show and the hooks
    std::unique_ptr<app::CueHooks> cue_hooks_;
    std::unique_ptr<app::CueDesk> cues_;  // after the desk
    bool staging_push_ = false;                  // an event of this frame's pump asked for a push
    std::unique_ptr<app::PtzDesk> ptz_desk_;  // after the staging and cue desks
    std::unique_ptr<app::AudioDesk> audio_;  // after the staging desk
    std::shared_ptr<app::MidiLink> midi_;  // the MIDI controller, running while the setting is on
    app::StatusLine status_;
    app::FrameState frame_;
    app::TourState tour_;
    std::optional<app::TutorialRun> tutorial_;
    app::GoingLive live_;
    std::shared_ptr<app::KeyringJobs> keyring_;  // made at first use
    app::PictureEditors editors_;
    std::shared_ptr<app::BuildArea> build_area_;  // made at the first use
    std::shared_ptr<app::LiveAudioHold> live_audio_hold_;  // made at the first use
    app::LevelReports levels_;
    app::StreamWatch stream_watch_;
    std::shared_ptr<app::StreamHealthState> health_;  // made with the App
    app::GuestRoomState guest_room_;
    app::GuestPages guest_pages_;
    std::shared_ptr<app::GuestListWatches> guest_lists_;
    std::shared_ptr<app::GuestRoomLife> room_life_;  // made at first use
    std::shared_ptr<app::InviteDesk> invite_desk_;   // made when an invite is first opened
    std::shared_ptr<app::SlideTimers> slide_timers_;  // made at first use
    std::shared_ptr<app::TitleTabs> titles_;          // made at first use
    unsigned text_words_item_ = 0;  // the Text tab's words field as last drawn
    std::shared_ptr<app::RundownPanelState> rundown_panel_;  // made at first use
    std::shared_ptr<app::RundownSheetJob> sheet_job_;  // while a rundown sheet is made
    std::shared_ptr<app::SheetWriter> sheet_writer_;   // made at first use
    std::shared_ptr<app::FolderPick> sheet_pick_;      // while the sheet's save dialog is open

    std::unique_ptr<app::ShowFileHooks> show_file_hooks_;
    std::unique_ptr<app::ShowFileDesk> show_file_desk_;  // the show's name and file, made with the App
    app::AppMode mode_ = app::AppMode::Show;
    std::unique_ptr<app::ToolsHooks> tools_hooks_;
    std::unique_ptr<app::ToolsDesk> tools_desk_;  // made with the App
    std::unique_ptr<app::ShowStructureHooks> show_structure_hooks_;
    std::unique_ptr<app::ShowStructureDesk> show_structure_desk_;  // made with the App
    std::unique_ptr<app::DeckDesk> deck_desk_;  // after the staging and cue desks
    app::SideTab side_tab_ = app::SideTab::Library;
    bool library_first_ = false;  // the side panel shows the Library even while a shot is selected
    app::DockKeep dock_;
    bool recovered_from_crash_ = false;
    bool started_after_crash_ = false;
    std::optional<std::string> crash_notice_;
    std::optional<std::string> crash_report_;
    bool mock_monitors_ = false;
    bool mock_monitors_side_by_side_ = true;
    bool audio_expanded_ = false;
    // The Audio Out tab was drawn in its full layout this frame: its filters are docked in it.
    bool audio_out_docked_ = false;
    app::MicChecks mic_checks_;
    std::shared_ptr<app::SetLevelRuns> set_levels_;  // made at the first Set level or window
    std::map<app::ShotId, std::chrono::steady_clock::time_point> levels_owed_;  // shot → since
    std::map<std::string, std::pair<app::ShotId, std::chrono::steady_clock::time_point>> renamed_inputs_;  // old name
    std::uint64_t fed_probe_ids_ = 0;
    std::map<app::ShotId, nlohmann::json> fed_probes_;
    std::optional<std::chrono::milliseconds> repaint_this_frame_;
    bool frame_undo_requested_ = false;  // Edit › Undo or Ctrl+Z in this frame
    float status_bar_width_ = 0;         // what the status bar took last frame, right of the message
    std::shared_ptr<Channel<bug_report::SendResult>> bug_report_channel_ =
        std::make_shared<Channel<bug_report::SendResult>>();
    std::optional<std::string> bug_report_reply_;
    std::shared_ptr<app::MonitorDesk> monitors_;  // made at first use, in the window's GL context
    std::optional<std::filesystem::path> latest_report_;  // "📂 Save Report & Open Logs Folder"
    bool crash_notice_shown_ = true;  // until dismissed, while there is a crash to tell of
    std::unique_ptr<app::LibraryDesk> library_desk_;
    std::shared_ptr<app::TextureHost> texture_host_;    // made in the frame, with the window's context
    std::shared_ptr<app::TextureCache> textures_;       // made at first use; releases through the host
    std::shared_ptr<app::StillTextures> tile_textures_;  // the tall tiles' stills, swept each frame
    std::shared_ptr<app::FileLoudness> loudness_;  // the show's file sounds, measured once each
    std::unique_ptr<app::BulkMediaDesk> bulk_media_desk_;
    std::shared_ptr<app::Onboarding> onboarding_;  // made at first use
    std::shared_ptr<app::PortraitRefresh> portrait_;  // made at first use
    std::shared_ptr<app::ScrollWords> scroll_words_;  // made at first use
    std::shared_ptr<app::IsoPlanState> iso_plan_;     // made at first use
    struct InputStillRounds {
        std::optional<app::Clock::time_point> polled_at, round_started;
        std::shared_ptr<std::atomic<bool>> running;
    } input_stills_;
    std::unique_ptr<app::FeedsDesk> feeds_desk_;  // after the PTZ desk
    // Last: their native windows go before anything they show.
    std::unique_ptr<app::MonitorWindows> monitor_windows_;  // made at first use
};
