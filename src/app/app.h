#pragma once
// The application object: owned by the main thread and driven by the window shell each frame.
// It owns the settings, the show in memory, the OBS control handle and every device
// controller; no other thread touches it.
#include "app/app_state.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "app/services.h"
#include "window/window_shell.h"
#include "settings/app_settings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace settings {
struct CredentialRead;
}
namespace credentials {
class CredentialStore;
}
namespace show {
struct Step;
}
namespace app {
// The desks and their ports are held by pointer: a file that works with one includes its header.
class AudioDesk;
class CueDesk;
class CueHooks;
class CueUndoDesk;
class DeckDesk;
class AudioLink;
class DeckLink;
class GuestDesk;
class GuestLink;
class FeedsDesk;
class FeedsLink;
class GoingLiveDesk;
class GoingLiveLink;
class PtzDesk;
class PtzLink;
class TitleDesk;
class TitleLink;
class PictureDesk;
class PictureLink;
class StagingDesk;
class StagingHooks;
class StagingLink;
class ShowFileDesk;
class ShowFileHooks;
class DiagnosticsDesk;
class DiagnosticsHooks;
class DiagnosticsLink;
class ObsReadiness;
class ShowStructureDesk;
class ShowStructureHooks;
class ToolsDesk;
class ToolsHooks;
class RundownSheetDesk;
class RundownSheetLink;
class MonitorDesk;
class MonitorLink;
class BuildDesk;
class BuildHooks;
class BuildLink;
class LibraryDesk;
class LibraryHooks;
class TextureCache;
class TextureHost;
class KeyringJobs;
class FileLoudness;
class BulkMediaDesk;
class BulkMediaHooks;
class OnboardingDesk;
class OnboardingHooks;
class OnboardingLink;
}  // namespace app

namespace app {

class SettingsWindowDesk;
class SettingsWindowHooks;
class AppSettingsWindowHooks;
class MainWindowsDesk;
class MainWindowsHooks;
class AppMainWindowsHooks;
class ShowContentDesk;
class AppObsConnectionHooks;

}  // namespace app

class App : public window_shell::ShellApp, public app::DeskContext {
public:
    // `args` is the command line after the program name.
    explicit App(std::vector<std::string> args);
    App(std::vector<std::string> args, app::Services services);
    ~App() override;

    // The toolkit's interface.
    void update() override;
    void frame_shown() override;
    bool on_close_requested() override;
    void on_exit() override;
    void on_display_lost() override;
    // Files dropped onto the window go to Bulk Media's import.
    void on_files_dropped(std::vector<std::string> paths) override;
    std::optional<std::chrono::milliseconds> repaint_after() override { return frame_.repaint_after; }
    ImVec4 clear_color() override;
    void set_host(window_shell::WindowHost* host) override { host_ = host; }

    // The status line (every panel's outcome goes here) and its plain form.
    void set_status(std::string text, bool is_error) override;
    // First run, Preflight, the pre-show checks, the update checks and the guided tour
    // (onboarding/, its hooks in onboarding_hooks.cpp); panels note the tour's anchors through
    // the desk context's tour_marks().
    app::OnboardingDesk& onboarding_desk();
    const app::OnboardingDesk& onboarding_desk() const;
    app::TourMarks& tour_marks() override;
    friend class app::OnboardingLink;

    bool has_unsaved_changes() const { return services_.show_files->has_unsaved_changes(); }
    std::string window_title() const;

    // Read access for panels and tests.
    const app::StatusLine& status() const { return status_; }
    const app::StatusLine& status_line() const override { return status_; }
    const settings::AppSettings& settings() const override { return settings_; }
    // The settings as a test or the developer tool arranges them around the frame; no desk
    // reaches this (their context has only the operations below).
    settings::AppSettings& edit_settings() { return settings_; }
    app::ShowModel& show() { return *show_; }
    const app::ShowModel& show() const override { return *show_; }
    app::ObsControl& obs_control() override { return *services_.obs; }
    // Staging and TAKE over the show, and their steps in the frame (staging/, its hooks in
    // staging_hooks.cpp).
    app::StagingDesk& staging() { return *staging_; }
    const app::StagingDesk& staging() const { return *staging_; }
    friend class app::StagingLink;
    // Rundowns, cues and Swap.
    app::CueDesk& cues() { return *cues_; }
    const app::CueDesk& cues() const { return *cues_; }
    app::Clock::time_point now() const override { return services_.now(); }
    // Build (build/, its hooks in build_hooks.cpp): the rows panel and its requests, ADD and the
    // part order, the Build area, the cue Build panel and the change of mode.
    app::BuildDesk& build();
    friend class app::BuildLink;
    // The show's sound: channels, faders, solo, the filter stacks, the checks and levels, the
    // MIDI surface and the Audio Out tab (audio/, its hooks in audio_hooks.cpp).
    app::AudioDesk& audio_desk();
    friend class app::AudioLink;
    // The PTZ cameras: their moves, reports, Preview placeholders and the covered TAKE, and
    // their panel (ptz/, its hooks in ptz_hooks.cpp).
    app::PtzDesk& ptz_desk();
    friend class app::PtzLink;
    // Saves the settings at once, as every change to them does.
    void save_settings() override;
    // The settings for a panel's immediate change, followed by save_settings().
    // The desks' changes to the settings (settings_operations.cpp).
    void open_guest_room(const settings::GuestRoomOpening& opening) override;
    void set_guest_room_base(const std::string& show_name) override;
    void set_room_key(bool waiting, const std::string& key) override;
    void invite_guest(guests::Guest guest, const std::optional<std::string>& seat) override;
    void rename_guest(const std::string& stream_id, const std::string& name) override;
    void keep_live_lineup(std::vector<std::string> lineup) override;
    void take_room_guest_list(const std::vector<vdo_ninja::ApiGuestEntry>& latest,
                              const std::map<std::string, std::string>& names,
                              const std::set<std::string>& kept_out) override;
    void walk_ins_gone(const std::set<std::string>& left) override;
    void forget_guest(const std::string& stream_id) override;
    void list_admitted_guest(guests::Guest guest) override;
    void set_live_host_feed(const settings::HostFeed& feed) override;
    void set_live_host_pip(bool on) override;
    void set_live_stage(settings::LiveStage stage) override;
    void set_live_stage_set(settings::LiveStageSet set) override;
    void keep_stage_in_shown_look() override;
    void stage_into_shown_look() override;
    void add_destination(show::Destination destination) override;
    void set_last_destinations(std::vector<korvane::Uuid> chosen) override;
    void set_stream_keys_in_keychain(bool in_keychain) override;
    void set_stream_key_in_obs(bool in_obs) override;
    void set_director_browser(const std::optional<std::string>& path) override;
    void keep_destination(show::Destination destination) override;
    std::vector<destinations::KeyRename> merge_destination_shapes() override;
    void drop_destination(const korvane::Uuid& id) override;
    void note_destination_removal(const korvane::Uuid& id) override;
    void forget_removals_of_gone_destinations() override;
    void set_viewer_output(const std::optional<std::string>& name) override;
    void set_viewer_volume(float db, bool save) override;
    void set_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) override;
    void remember_user_obs_setup(const std::optional<std::string>& profile,
                                 const std::optional<std::string>& collection) override;
    void remember_rundown_sheet(std::string key, std::string path) override;
    void set_phone_app_areas(bool shown) override;
    void forget_last_show() override;
    void set_new_parts_in_portrait(bool on) override;
    void follow_obs_monitor_output() override;
    void set_monitor_output(const std::string& speaker, const std::optional<std::string>& id) override;
    bool claim_first_run_ping(const std::string& device) override;
    bool claim_setup_stage_ping(telemetry::SetupMilestone stage, const std::string& device) override;
    void take_folder_change(const app::PendingFolderChange& change) override;
    void remember_show(const std::string& path) override;
    void set_last_show_path(std::optional<std::string> path) override;
    void take_show_cast(std::vector<guests::Guest> cast) override;
    void adopt_guest_room(const std::string& room, const std::optional<std::string>& base,
                          const std::optional<std::string>& machine) override;
    void take_guest_room_password(const std::string& room, const std::optional<std::string>& password) override;
    void leave_guest_room() override;
    void remember_room_choice(const std::string& room, bool use_it_here) override;
    void save_pending_settings(const settings::PendingSettings& pending) override;
    void set_settings_switch(app::SettingsSwitch which, bool on) override;
    void set_midi_control(bool enabled, const std::optional<std::string>& device) override;
    void set_meter_decay(settings::MeterDecay decay) override;
    void set_separate_files(bool separate) override;
    void set_portrait_kbps(std::uint32_t kbps) override;
    void note_local_network_asked() override;
    void set_archive_folder(const std::string& folder) override;
    void set_media_folder(const std::string& folder) override;
    void keep_window_geometry(const std::string& window_id, const settings::WindowGeometry& geometry) override;
    void store_deck_pages(std::uint8_t keys, std::optional<streamdeck::DeckPages> pages) override;
    app::AppMode mode() const override { return mode_; }
    // The one cue undo step, asked for and carried out by the frame (cues/cue_undo_desk.h).
    app::CueUndoDesk& cue_undo_desk();
    // Tools menu: what it shows, and its requests carried out after the top bar (tools_hooks.cpp).
    app::ToolsDesk& tools_desk();
    // The Stream Deck (deck/, its hooks in deck_hooks.cpp).
    app::DeckDesk& deck_desk();
    friend class app::DeckLink;
    // The Start screen, Pre-show window and show form, the folder settings and the close dialog
    // (main_windows/).
    app::MainWindowsDesk& main_windows_desk();
    const app::MainWindowsDesk& main_windows_desk() const;
    friend class app::AppMainWindowsHooks;  // main_windows_hooks.cpp
    // The Show Content window (show_content/), which the main windows draw.
    app::ShowContentDesk& show_content_desk();
    // The OBS connection: the form and attempts, the readiness check, OBS's reports, the
    // watchdogs and the resync (obs_connection/).
    app::ObsConnectionDesk& obs_connection_desk();
    const app::ObsConnectionDesk& obs_connection_desk() const;
    friend class app::AppObsConnectionHooks;  // obs_connection_hooks.cpp
    // The Settings window and "Video tools needed" (settings_window/).
    app::SettingsWindowDesk& settings_window_desk();
    friend class app::AppSettingsWindowHooks;  // settings_window_hooks.cpp
    // The pictures of files as textures, decoded off the frame and uploaded by it.
    app::TextureCache& textures();
    // What makes the desks' own textures, made at first use in the window's context.
    app::TextureHost& texture_host();
    void texture_upkeep();  // the frame's: finished decodes become textures
    // Lets every such texture go while the context they were made in is still current.
    void release_textures();

    // OBS's camera and NDI lists asked for again ("Connect to OBS first." while disconnected).
    void refresh_obs_lists();
    // The file copied into the show's media folder under a free name, its display name with it;
    // the copy's path, or none (the status line says why).
    std::optional<std::string> copy_into_media_folder(const std::string& path);

    // Show files (show_files/): saving, opening with OBS's video, Save As, the recovery snapshot,
    // the travel pack's job and the show's name (show_files_hooks.cpp).
    app::ShowFileDesk& show_file_desk();
    const app::ShowFileDesk& show_file_desk() const;
    // What that desk asks of the App: the tour that follows an opened show, a save counted for
    // the tour, the keyring's store.
    void tour_follows_opened_show(const std::vector<show::Step>& tour);
    void count_show_saved();
    credentials::CredentialStore& credential_store();
    // Rundown sheets (cues/rundown_sheet_desk.h, its hooks in rundown_sheet_hooks.cpp).
    app::RundownSheetDesk& rundown_sheet_desk();
    const app::RundownSheetDesk& rundown_sheet_desk() const;
    friend class app::RundownSheetLink;

    // Going live (going_live/, its hooks in going_live_hooks.cpp): destinations and their keys,
    // Start Stream, destination tests, stream figures and watches.
    app::GoingLiveDesk& going_live_desk();
    const app::GoingLiveDesk& going_live_desk() const;
    friend class app::GoingLiveLink;
    // The App's calls into the keyring, off the frame (made at first use), and whether any
    // answer waits for the frame.
    app::KeyringJobs& keyring();
    bool keyring_pending() const;
    // The settings' credentials, read from the keyring off the frame at start
    // (settings_credentials.cpp).
    void read_settings_credentials();
    void take_settings_credentials(const std::vector<settings::CredentialRead>& reads);
    // The diagnostics summary, OBS's version read for it, the send button, the maker's service and
    // the previous run's crash with its notice (diagnostics/, its hooks in diagnostics_hooks.cpp).
    app::DiagnosticsDesk& diagnostics_desk();
    friend class app::DiagnosticsLink;
    // Remote guests in the show (guests/, its hooks in guests_hooks.cpp): the guest room, Live
    // guests, the invite window, the Guests tab and the run-of-show panel.
    app::GuestDesk& guest_desk();
    const app::GuestDesk& guest_desk() const;
    friend class app::GuestLink;
    // The Feeds tab (feeds/, its hooks in feeds_hooks.cpp): OBS's cameras and NDI sources, the
    // chosen feed's picture or PTZ panel, the table that puts a feed into a place, and the guest
    // tiles at the top of the Guests tab.
    app::FeedsDesk& feeds_desk();
    friend class app::FeedsLink;

    // The monitors (monitors/, its hooks in monitors_hooks.cpp): the monitor area and its feeds,
    // the monitor windows and OBS's projectors, the bus meters' titles and levels.
    app::MonitorDesk& monitor_desk();
    friend class app::MonitorLink;
    // The media library (library/): the show's media folder listed and measured, the Library,
    // Trim and Picture tabs, the media viewer and posters; what its desk asks of the rest of the
    // window (library_hooks.cpp).
    app::LibraryDesk& library_desk();
    std::unique_ptr<app::LibraryHooks> library_hooks();
    friend class AppLibraryHooks;
    // Bulk Media (bulk_media/): the window's state for the run, its window and the actions it
    // queued, the import of dropped and picked files (one job at a time) and its report, and the
    // listing of the Bulk Media folder (made when first wanted, then kept current).
    app::BulkMediaDesk& bulk_media_desk();
    // What the desk asks of the media library, the viewer and the folder chooser (bulk_media_hooks.cpp).
    std::unique_ptr<app::BulkMediaHooks> bulk_media_hooks();
    friend class AppBulkMediaHooks;
    // Titles, slideshows, lower thirds, scrolling words and AI images (titles/, its hooks in
    // titles_hooks.cpp).
    app::TitleDesk& title_desk();
    const app::TitleDesk& title_desk() const;
    friend class app::TitleLink;
    // The picture editors: the PiP picture and its box editor, the side panel's Properties and
    // PiP tabs, the portrait picture and its scenes, the shots' input stills (pictures/, its hooks
    // in pictures_hooks.cpp).
    app::PictureDesk& picture_desk();
    const app::PictureDesk& picture_desk() const;
    friend class app::PictureLink;
    // The Show Structure window and the show's stranded overlay layers (show_structure_hooks.cpp).
    app::ShowStructureDesk& show_structure_desk();

private:
    // The frame's steps, in the order the frame runs them (frame.cpp).
    void focus_hook();
    void startup_switches();
    void update_window_title();
    // What opening a show tidied in it, said a second later as one error line marked a notice.
    void show_open_notices();
    void pump_events();
    void apply_obs_news(app::ObsNews& news);
    // The connection made and lost, told to each desk in its order (obs_event_dispatch.cpp).
    void obs_connected();
    void obs_connection_lost();
    void apply_obs_event(obs::UiEvent& event);
    void settings_notices();
    void draw_central_panel();
    // The Settings window's desk and what it asks of the App (settings_window_hooks.cpp).
    std::unique_ptr<app::SettingsWindowHooks> settings_window_hooks_;
    std::unique_ptr<app::SettingsWindowDesk> settings_window_desk_;  // after its hooks
    void request_repaint_after(std::chrono::milliseconds delay);
    // The main windows' desk and what it asks of the App (main_windows_hooks.cpp).
    std::unique_ptr<app::ShowContentDesk> show_content_desk_;  // before the main windows' desk
    std::unique_ptr<app::MainWindowsHooks> main_windows_hooks_;
    std::unique_ptr<app::MainWindowsDesk> main_windows_desk_;  // after its hooks and the Settings window's desk
    std::unique_ptr<app::ObsConnectionHooks> obs_connection_hooks_;
    std::unique_ptr<app::ObsConnectionDesk> obs_connection_desk_;  // before the main windows' desk

    app::Services services_;
    // After the services: the version's run uses them until it ends.
    std::unique_ptr<app::DiagnosticsHooks> diagnostics_hooks_;
    std::unique_ptr<app::DiagnosticsDesk> diagnostics_desk_;  // made with the App
    window_shell::WindowHost* host_ = nullptr;
    std::vector<std::string> args_;

    settings::SettingsFile* settings_file_ = nullptr;
    settings::AppSettings settings_;
    std::unique_ptr<app::ShowServices> own_show_services_;
    app::ShowServices* show_services_ = nullptr;
    std::unique_ptr<app::ShowModel> show_;  // after the services it refers to
    std::unique_ptr<app::StagingHooks> staging_hooks_;
    std::unique_ptr<app::StagingDesk> staging_;  // after the show and the hooks
    std::unique_ptr<app::CueHooks> cue_hooks_;
    std::unique_ptr<app::CueDesk> cues_;  // after the desk
    std::unique_ptr<app::CueUndoDesk> cue_undo_desk_;  // after the cue desk
    std::unique_ptr<app::PtzDesk> ptz_desk_;  // after the staging and cue desks
    std::unique_ptr<app::AudioDesk> audio_desk_;  // after the staging and cue desks
    app::StatusLine status_;
    app::FrameState frame_;
    std::shared_ptr<app::KeyringJobs> keyring_;  // made at first use; its worker ends after going live's desk
    std::unique_ptr<app::GoingLiveDesk> going_live_desk_;  // after the desks it works with
    std::unique_ptr<app::BuildHooks> build_hooks_;
    std::unique_ptr<app::BuildDesk> build_desk_;  // after the desks its panels work with

    std::unique_ptr<app::ShowFileHooks> show_file_hooks_;
    std::unique_ptr<app::ShowFileDesk> show_file_desk_;  // the show's name and file, made with the App
    app::AppMode mode_ = app::AppMode::Show;
    std::unique_ptr<app::ToolsHooks> tools_hooks_;
    std::unique_ptr<app::ToolsDesk> tools_desk_;  // made with the App
    std::unique_ptr<app::ShowStructureHooks> show_structure_hooks_;
    std::unique_ptr<app::ShowStructureDesk> show_structure_desk_;  // made with the App
    std::unique_ptr<app::DeckDesk> deck_desk_;  // after the staging and cue desks
    std::unique_ptr<app::GuestDesk> guest_desk_;  // after the staging and cue desks
    bool mock_monitors_ = false;
    bool outputs_stopped_for_exit_ = false;  // the window was lost: nothing is left going out
    bool mock_monitors_side_by_side_ = true;
    bool audio_expanded_ = false;
    std::optional<std::chrono::milliseconds> repaint_this_frame_;
    float status_bar_width_ = 0;         // what the status bar took last frame, right of the message
    float status_row_height_ = 0;        // what the status message took last frame (a long one wraps)
    bool status_bar_below_ = false;      // the status bar went under the message last frame, short of room
    std::unique_ptr<app::LibraryDesk> library_desk_;
    std::shared_ptr<app::TextureHost> texture_host_;    // made in the frame, with the window's context
    std::shared_ptr<app::TextureCache> textures_;       // made at first use; releases through the host
    std::shared_ptr<app::FileLoudness> loudness_;  // the show's file sounds, measured once each
    std::unique_ptr<app::BulkMediaDesk> bulk_media_desk_;
    std::unique_ptr<app::OnboardingHooks> onboarding_hooks_;
    std::unique_ptr<app::OnboardingDesk> onboarding_desk_;  // after the show file, main windows, staging, cue, library and audio desks
    std::unique_ptr<app::FeedsDesk> feeds_desk_;  // after the PTZ desk
    std::unique_ptr<app::TitleDesk> title_desk_;  // after the desks it works with
    std::unique_ptr<app::PictureDesk> picture_desk_;  // after the desks it works with
    std::unique_ptr<app::RundownSheetDesk> rundown_sheet_desk_;  // made after the monitors' desk
    // Last: the monitor windows' native windows go before anything they show.
    std::unique_ptr<app::MonitorDesk> monitor_desk_;  // after the desks it works with
};
