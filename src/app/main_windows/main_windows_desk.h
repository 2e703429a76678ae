#pragma once
// The main window's own windows: the Start screen, the Pre-show window and the show form keep
// their state here, with the folder settings' picker and change dialogs, the close dialog, the
// residual-shot sweep, the "🎞 OBS video" window, the show dialogs, the travel packs, the update
// checks, the top panel and its menus. The settings, the status line and OBS come through the
// desk context, the show model (which the windows change) beside it; the show's files, OBS's connection, the Settings window, the
// Tools menu, Show Structure, Bulk Media and Show Content through their desks; the guest room, onboarding, the
// tour and the window's own steps through MainWindowsHooks.
//
//     app::MainWindowsDesk desk(context, show, hooks, settings_window, obs_connection, show_files, tools,
//                               show_structure, bulk_media, show_content);
//     desk.draw_top_panel();
//     desk.validate_folder_setting(app::FolderKind::MediaFolder, picked);
//     desk.folder_change_dialogs();
#include "app/app_state.h"
#include "settings/folder_setting.h"
#include "app/desk_hooks/guest_port.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/desk_hooks/main_windows_state.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/preshow_checks_asked.h"
#include "show_records/live/shot_id.h"
#include "show_format/show_list.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class BulkMediaPort;
class DeskContext;
class ShowModel;
class ObsConnectionPort;
class SettingsWindowPort;
class ShowContentPort;
class ShowFilePort;
class ShowStructurePort;
class StagingObsPort;
class ToolsPort;
struct FolderPick;
struct PackOrder;
struct TravelPackJob;
struct ShowPreview;
struct ShowStructure;
struct StatusCheck;
struct StatusLine;
struct StreamWatch;
struct TravelPackPacked;
struct UpdateChecks;
enum class MenuAction;
enum class SaveOutcome;

class MainWindowsHooks {
public:
    virtual ~MainWindowsHooks() = default;

    // Closing: the show's unsaved changes and its save, the guest room, whether OBS is kept live,
    // and the window's close once it is agreed to.
    virtual bool has_unsaved_changes() const = 0;
    virtual bool save_in_progress() const = 0;
    virtual SaveOutcome save_show() = 0;
    // Whether a close asks first for the guests' sake; the dialog then says whether the room runs.
    virtual bool guest_room_blocks_close() = 0;
    virtual bool guest_room_running() const = 0;
    virtual bool keeps_obs_live() const = 0;
    virtual void request_close() = 0;

    // What a folder change passes on: the Media Library and the library's ffmpeg.
    virtual void rescan_media_library() = 0;
    virtual void set_ffmpeg_override(const std::optional<std::string>& path) = 0;

    // The window: its focus, its next frame, its status line as shown, the tour's anchors and the
    // frame's named points (the top panel's foot), the monitors' mock-up switches.
    virtual bool window_focused() const = 0;
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    virtual const StatusLine& status() const = 0;
    virtual void note_anchor(const std::string& name) = 0;
    virtual void set_frame_anchor(const std::string& name, std::pair<float, float> top_left) = 0;
    virtual bool mock_monitors_side_by_side() const = 0;
    virtual void set_mock_monitors_side_by_side(bool side_by_side) = 0;
    virtual void set_build_mode(bool build) = 0;

    // Onboarding and the tour: the checks the bar's light, the Start screen and the Pre-show
    // window show, the show's files looked for again, the welcome tour.
    virtual std::vector<StatusCheck> quick_status_checks() const = 0;
    // The Pre-show window's box of the open show's checks, which the onboarding desk draws.
    virtual PreshowChecksAsked draw_preshow_checks(bool expanded) = 0;
    virtual void look_for_show_files() = 0;
    virtual ShowStructure loaded_show_structure() const = 0;
    virtual void start_welcome_tour() = 0;

    // What the menus and the Pre-show window open elsewhere: the Edit menu, the monitor windows'
    // controls, the level window, the rundown sheet's and AI image's windows; the guest room's
    // stop and its pages' state for the bar's indicator.
    virtual void edit_menu() = 0;
    virtual void monitor_windows_controls() = 0;
    virtual void open_level_window() = 0;
    virtual void draw_level_window() = 0;
    virtual void draw_rundown_sheet_window() = 0;
    virtual void generate_image_window() = 0;
    virtual void request_stop_guest_room() = 0;
    virtual GuestRoomHeard guest_room_heard() const = 0;

    // Going live's figures for the bar and the internet check; the media restart of a shot put
    // back to its original.
    virtual const StreamWatch& stream_watch() const = 0;
    virtual std::optional<bool> internet_reachable() = 0;
    virtual StagingObsPort& staging_obs() = 0;

    // The run's services: the update check's service, and whether this run is the program's own.
    virtual std::string update_service_origin() const = 0;
    // The update checks (the onboarding desk's) and the banner of a newer release; true when its
    // "See what's new…" was pressed.
    virtual const UpdateChecks& update_checks() const = 0;
    virtual bool open_update_offer() = 0;  // false: no release was offered
    virtual void check_for_updates(std::string location) = 0;
    virtual bool update_banner() = 0;
    virtual bool process_services_started() const = 0;
};

class MainWindowsDesk final : public MainWindowsPort {
public:
    MainWindowsDesk(DeskContext& context, ShowModel& show, MainWindowsHooks& hooks, SettingsWindowPort& settings_window,
                    ObsConnectionPort& obs_connection, ShowFilePort& show_files, ToolsPort& tools,
                    ShowStructurePort& show_structure, BulkMediaPort& bulk_media, ShowContentPort& show_content);
    ~MainWindowsDesk() override;

    // The Start screen, Pre-show window and show form, and the menu bar's flags.
    const MainWindows& windows() const override { return windows_; }
    const CloseState& close_state() const { return close_; }
    // The window closes without asking first (a tutorial run that ran out of time).
    void confirm_close() override { close_.confirmed = true; }

    // ---- what other desks open and close (window_steps.cpp) -------------------------------
    // The Start screen at the first connection, over the saved shows as listed now; put away
    // unanswered (a tour, a travel pack), or answered by a show opened or created.
    void open_start_screen();
    void close_start_screen() override;
    void answer_start_screen();
    // File › Open Show…: the saved shows listed again, the open one selected, the window open.
    void open_preshow();
    void close_preshow() override;
    void relist_saved_shows();
    // A listed show's row clicked: it is the selected one.
    void select_listed_row(std::size_t index);
    // The show form with these values, and closed unsaved.
    void open_show_form(ShowForm form);
    void close_show_form();
    // A new show's form waits behind "Unsaved changes"; "✓ Show created" for one made.
    void ask_unsaved_first(ShowForm form);
    void announce_show_created(ui::ShowCreated created);
    // The Preview and Program monitors: hidden while OBS changes its video (whether they were
    // shown), shown again.
    bool hide_monitors();
    void show_monitors();
    // The portrait monitor's state as Build found it, for its end.
    void keep_portrait_monitor_before_build(bool open) override;
    void open_missing_media();
    void close_missing_media();
    void open_preflight() override;
    void close_preflight() override;
    // The Stream Monitor's own close, and the Stream Health Report it opens.
    void close_stream_monitor() override;
    void open_stream_health_report() override;
    void close_stream_health_report() override;
    // The full paths shown where they are masked, and shortened again.
    void toggle_paths_revealed();
    void shorten_paths();
    // The Show Structure window for the loaded show.
    void open_show_structure() override;

    // ---- the folder settings (folder_change.cpp) ------------------------------------------
    // A place picked for one of the folder settings: refused with a reason, or kept as the
    // change the confirmation asks about.
    void validate_folder_setting(FolderKind kind, const std::string& picked);
    // The picker for one of the folder settings, its pick checked as above once chosen.
    void start_place_pick(FolderKind kind) override;
    bool place_pick_open() const override { return folder_pick_ != nullptr; }
    // The folder picker, running beside the frame: its answer, once there is one.
    void folder_pick_upkeep();
    // "Can't use that as the …" and "Change …?", with what their answers do.
    void folder_change_dialogs();
    void apply_folder_change(const PendingFolderChange& change);
    // The stored paths back into the Settings window's and the setup card's fields.
    void reset_path_edits();

    // ---- closing (close_dialog.cpp) --------------------------------------------------------
    // The window's close button: held back while the show has unsaved changes or the guest
    // room runs, the close dialog opened instead.
    bool on_close_requested();
    // The frame's step: a close waiting on a save, and the close dialog while it is open.
    void close_requests();
    void draw_close_dialog();
    void act_on_close_choice(int choice);

    // ---- the Monitors menu's windows (main_windows.cpp, obs_video_window.cpp) -------------
    // Every shot input OBS has that no shot of the show uses goes.
    void clear_residual_shots();
    // After Preview is cleared: the leftovers of an earlier run that no shot of the show uses
    // again go once they are off air; when shots took them all back, nothing is left over.
    void reconcile_leftover_shots();
    void draw_clear_residual_confirm();
    void draw_obs_video_window();

    // ---- the main window's own windows, in their order (main_windows.cpp) ------------------
    void draw_main_windows();
    // Help › Quick Start Guide while it is open; its button opens the online User Manual.
    void draw_quick_start_window();
    // No application menu holds a Quit item on Linux: Ctrl+Q and the window manager's close
    // already arrive as a close request, so there is nothing to reroute.
    void quit_rewiring() { close_.quit_rewired = true; }
    void draw_start_window();
    void draw_preshow_window();
    void draw_show_form_window();
    // The show dialogs ("✓ Show created", "Unsaved changes", "💾 Save Show As…", "Clear this
    // show's content?") and what their answers do (show_dialogs_frame.cpp).
    void draw_show_dialogs();
    // Every opener's way in: at once, or after "Unsaved changes" when the show has any.
    void open_show_or_ask(const std::filesystem::path& path);
    // The Pre-show window's list (preshow_window.cpp): the listing, looked at again at most once
    // a second; when the listed show at an index was last recorded; what a saved show holds.
    const MainWindows::ShownListing& preshow_listing();
    std::optional<std::filesystem::file_time_type> recorded_time_of(std::size_t index) const;
    ShowPreview draw_show_preview(const std::filesystem::path& file) const;
    // Selects the open show (the last show's file) among the listed shows, the only one when
    // there is no match, and loads its start time into an open show form.
    void select_listed_show();
    // File › Check Media… and Show Content… (show_utility_windows.cpp); Missing Media's "↺ Use
    // the original": the shot plays the file its missing trimmed or cropped copy was made from.
    void draw_show_utility_windows();
    void restore_original(const ShotId& shot);

    // ---- the top panel and its menus (top_panel.cpp, menu_bar.cpp, file_menu.cpp, help_menu.cpp)
    void draw_top_panel();
    void menu_bar();
    void mode_switch();
    void monitors_menu();
    void file_menu();
    void file_menu_action(MenuAction action);
    void help_menu();
    void help_menu_action(MenuAction action);
    // Opens one of the maker's pages in the browser and says so; says why it may not show.
    void open_help_page(std::string_view what, const std::string& url);

    // ---- travel packs (travel_pack_link.cpp) ------------------------------------------------
    // The sample show carried with the program and a pack the operator picks (both unpacked on a
    // worker), and the saved show packed into a file the save dialog names.
    void open_sample_show();
    void unpack_travel_pack(const std::filesystem::path& pack);
    void unpack_travel_pack_dialog();
    void pack_travel_dialog();
    void pack_pick_upkeep();
    void travel_pack_finished(TravelPackPacked packed);
    void travel_pack_upkeep();
    // One job or picker at a time.
    bool travel_pack_running() const { return travel_job_ != nullptr; }

private:
    DeskContext& ctx_;
    ShowModel& show_;
    MainWindowsHooks& hooks_;
    SettingsWindowPort& settings_window_;
    ObsConnectionPort& obs_connection_;
    ShowFilePort& show_files_;
    ToolsPort& tools_;
    ShowStructurePort& show_structure_;
    BulkMediaPort& bulk_media_;
    ShowContentPort& show_content_;
    MainWindows windows_;
    std::shared_ptr<FolderPick> folder_pick_;  // while a folder picker is open
    std::shared_ptr<FolderPick> travel_pick_;    // while the travel pack's file picker is open
    std::shared_ptr<FolderPick> pack_pick_;      // while the pack's save dialog is open
    std::shared_ptr<PackOrder> pack_order_;      // the show record the save dialog's answer packs
    std::shared_ptr<TravelPackJob> travel_job_;  // while a travel pack is packed or unpacked
    CloseState close_;
};

}  // namespace app
