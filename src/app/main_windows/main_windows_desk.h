#pragma once
// The main window's own windows: the Start screen, the Pre-show window and the show form keep
// their state here, with the folder settings' picker and change dialogs, the close dialog, the
// residual-shot sweep and the "🎞 OBS video" window. The settings, the status line, the show
// model and OBS come through the desk context; the Settings window's fields through its desk;
// the show's files, the guest room and OBS's reports through MainWindowsHooks.
//
//     app::MainWindowsDesk desk(context, hooks, settings_window);
//     desk.validate_folder_setting(app::FolderKind::MediaFolder, picked);
//     desk.folder_change_dialogs();
#include "app/app_state.h"
#include "app/main_windows/folder_setting.h"
#include "app/main_windows/main_windows.h"
#include "app/obs_connection/obs_facts.h"
#include "show_format/show_list.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class DeskContext;
class SettingsWindowDesk;
struct FolderPick;
enum class SaveOutcome;

class MainWindowsHooks {
public:
    virtual ~MainWindowsHooks() = default;

    // Closing: the show's unsaved changes and its save, the guest room, whether OBS is kept live,
    // and the window's close once it is agreed to.
    virtual bool has_unsaved_changes() const = 0;
    virtual bool save_in_progress() const = 0;
    virtual SaveOutcome save_show() = 0;
    virtual bool guest_room_running() const = 0;
    virtual bool keeps_obs_live() const = 0;
    virtual void request_close() = 0;

    // What a folder change passes on: the Media Library, the shows listed, OBS's connection
    // form, the library's ffmpeg.
    virtual void rescan_media_library() = 0;
    virtual std::vector<show_format::SavedShow> saved_shows() = 0;
    virtual ObsView& obs_view() = 0;
    virtual void set_ffmpeg_override(const std::optional<std::string>& path) = 0;

    // OBS's reports: the video settings, and the leftover shots still live after connecting.
    virtual const ObsFacts& obs_facts() const = 0;
    virtual void ask_obs_for_video(const VideoChoice& choice) = 0;
    virtual std::vector<std::string>& residual_shots() = 0;
};

class MainWindowsDesk {
public:
    MainWindowsDesk(DeskContext& context, MainWindowsHooks& hooks, SettingsWindowDesk& settings_window);
    ~MainWindowsDesk();

    // The Start screen, Pre-show window and show form, and the menu bar's flags.
    MainWindows& windows() { return windows_; }
    const MainWindows& windows() const { return windows_; }
    CloseState& close_state() { return close_; }
    const CloseState& close_state() const { return close_; }

    // ---- the folder settings (folder_change.cpp) ------------------------------------------
    // A place picked for one of the folder settings: refused with a reason, or kept as the
    // change the confirmation asks about.
    void validate_folder_setting(FolderKind kind, const std::string& picked);
    // The picker for one of the folder settings, its pick checked as above once chosen.
    void start_place_pick(FolderKind kind);
    bool place_pick_open() const { return folder_pick_ != nullptr; }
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

private:
    DeskContext& ctx_;
    MainWindowsHooks& hooks_;
    SettingsWindowDesk& settings_window_;
    MainWindows windows_;
    std::shared_ptr<FolderPick> folder_pick_;  // while a folder picker is open
    CloseState close_;
};

}  // namespace app
