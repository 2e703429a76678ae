#pragma once
// The Settings window and the "Video tools needed" window: whether each is open, the tab shown,
// the values typed but not yet saved and the one ffmpeg download both windows offer. The stored
// settings, the status line and the clock come through the desk context; what the tabs show of
// OBS, the monitors, the diagnostics report and the folder settings comes through
// SettingsWindowHooks.
//
//     app::SettingsWindowDesk desk(context, hooks);
//     desk.open_settings_window();
//     desk.settings_window_frame();
#include "app/app_state.h"
#include "app/desk_hooks/settings_window_port.h"
#include "app/settings_window/settings_window_state.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace settings {
struct AppSettings;
}

namespace app {

class AudioPort;
class DeskContext;
class MonitorPort;
class ObsReadiness;
struct MidiLink;
struct ObsFacts;
struct Onboarding;

class SettingsWindowHooks {
public:
    virtual ~SettingsWindowHooks() = default;

    // Korvane's own OBS and the companion plugin: the install's progress taken, the
    // connection's and the readiness check's state, the plugin check, an install started.
    virtual void poll_obs_install() = 0;
    virtual void start_obs_install() = 0;
    virtual const Onboarding& onboarding() = 0;
    virtual const ObsView& obs_view() const = 0;
    virtual const Readiness& readiness() const = 0;
    virtual ObsReadiness& readiness_probe() = 0;
    // OBS answered that it has no companion plugin.
    virtual bool plugin_missing() const = 0;
    virtual std::string obs_plugins_folder_trimmed() const = 0;
    virtual void install_companion_plugin() = 0;

    // The monitor output: OBS's devices as last reported, a choice applied, a fresh list asked
    // for at `at`; the monitors (none before they start) and the audio desk's solo.
    virtual const ObsFacts& obs_facts() const = 0;
    virtual void apply_monitor_output(std::optional<std::size_t> device) = 0;
    virtual void monitor_devices_asked(Clock::time_point at) = 0;
    virtual const MonitorPort& monitors() const = 0;
    virtual const AudioPort& audio() const = 0;

    // The diagnostics report: the operator's note, the summary shown and sent, a report saved
    // and the one saved last.
    virtual const std::string& report_note() const = 0;
    virtual void set_report_note(std::string note) = 0;
    virtual const std::string& shown_diagnostics_summary() = 0;
    virtual void send_diagnostics_button(const std::string& summary, const std::string& reason) = 0;
    virtual std::string diagnostics_summary() = 0;
    virtual void report_saved(const std::filesystem::path& report) = 0;
    virtual const std::optional<std::filesystem::path>& latest_report() const = 0;

    // The folder settings: the paths shown whole for now (and shortened again), the picker, a
    // pick checked, the stored paths back into the fields, the picker's answer and the change's
    // dialogs.
    virtual bool paths_revealed() const = 0;
    virtual void shorten_paths() = 0;
    virtual bool place_pick_open() const = 0;
    virtual void start_place_pick(FolderKind kind) = 0;
    virtual void validate_folder_setting(FolderKind kind, const std::string& picked) = 0;
    virtual void reset_path_edits() = 0;
    virtual void folder_pick_upkeep() = 0;
    virtual void folder_change_dialogs() = 0;

    // What a save passes on: the Media Library looked at again, the mark picture re-taken.
    virtual void rescan_media_library() = 0;
    virtual void sync_mark(bool retake) = 0;

    // The MIDI surface: its ports and last values, the thread following the MIDI setting, and
    // the port list listed anew.
    virtual const MidiLink& midi() = 0;
    virtual void follow_midi_settings(bool enabled, const std::optional<std::string>& device) = 0;
    virtual void refresh_midi_ports() = 0;
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
};

class SettingsWindowDesk : public SettingsWindowPort {
public:
    SettingsWindowDesk(DeskContext& context, SettingsWindowHooks& hooks);

    // The Settings window and its tab (0 Basic, 1 Advanced, 2 Diagnostics, 3 MIDI), the
    // pending values and the download.
    bool settings_open() const { return settings_open_; }
    std::uint8_t settings_tab() const { return settings_tab_; }
    const SettingsWindowState& settings_window_state() const { return settings_window_; }
    // "Video tools needed": a video trim found no ffmpeg.
    bool video_tools_open() const { return video_tools_open_; }
    void open_video_tools_window() { video_tools_open_ = true; }
    // Opens the Settings window on the tab it showed last (File › "⚙ Settings…", the Library).
    void open_settings_window() override { settings_open_ = true; }
    // Opens it on one tab.
    void open_settings_window(SettingsTab tab) override {
        settings_open_ = true;
        settings_tab_ = static_cast<std::uint8_t>(tab);
    }
    // A folder setting's field shows the stored path again (a change applied, or thrown away).
    void show_stored_path(FolderKind kind, const std::string& path) override;
    // A credential the keyring answered with after the window drew shows in its field while the
    // field is still empty: saving it empty would delete it.
    void fill_empty_credential(std::optional<std::string> settings::AppSettings::*field, const std::string& value);
    // The Settings window with the folder picker's answer and the folder change's dialogs, as
    // the frame draws them.
    void settings_window_frame();
    // The Settings window while it is open.
    void draw_settings_window() override;
    // The video tools download's answer, taken by the frame.
    void video_tools_results();
    // "Video tools needed": the download of ffmpeg for a video trim, sharing the Settings
    // window's download.
    void video_tools_window() override;
    // A path text field (home folder hidden under privacy); true when the operator left it
    // after an edit.
    bool path_field(const std::string& id, std::string& text);
    // "Recent ▾" of a folder setting: an earlier place chosen goes through the same check.
    void recent_places_menu(FolderKind kind);

private:
    void midi_settings_tab_body();
    // Cancel: the pending values thrown away and MIDI put back as the window found it.
    void cancel_settings();
    void ffmpeg_download_upkeep(SettingsWindowState& state);
    void settings_basic_tab();
    void settings_advanced_tab();
    void settings_diagnostics_tab();
    void video_tools_status();
    void companion_plugin_status();
    void monitor_output_choice();
    void private_obs_row();
    void director_browser_row();
    void media_folder_row();
    void ffmpeg_path_row();

    DeskContext& ctx_;
    SettingsWindowHooks& hooks_;
    bool settings_open_ = false;
    std::uint8_t settings_tab_ = 0;
    SettingsWindowState settings_window_;
    bool video_tools_open_ = false;
};

}  // namespace app
