// The Settings window's desk in the App: what its tabs ask of OBS, the monitors, the diagnostics
// report and the folder settings.
#include "app/app.h"
#include "app/monitors/monitor_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/audio/audio_desk.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/settings_window/settings_window_desk.h"
#include "app/library/library_desk.h"
#include "app/diagnostics/diagnostics_desk.h"

namespace app {

// Answers the Settings window by passing each request to the App's desk that holds the state,
// looked up anew on every call. It keeps no state of its own, so the window sees what the desks
// hold at that moment. References handed out point into the App's objects, so they are good only
// as long as those objects are.
class AppSettingsWindowHooks final : public SettingsWindowHooks {
public:
    explicit AppSettingsWindowHooks(App& app) : app_(app) {}

    void poll_obs_install() override { app_.onboarding_desk().poll_obs_install(); }
    // The argument is fixed here, so the Settings window has no say in it.
    void start_obs_install() override { app_.onboarding_desk().start_obs_install(false); }
    const Onboarding& onboarding() override { return app_.onboarding_desk().onboarding(); }
    const ObsView& obs_view() const override { return app_.obs_connection_desk().obs_view(); }
    const Readiness& readiness() const override { return app_.obs_connection_desk().readiness(); }
    // Comes from the App's services rather than a desk, and is dereferenced unchecked: the
    // services must hold a probe before the window asks for it.
    ObsReadiness& readiness_probe() override { return *app_.services_.readiness; }
    bool plugin_missing() const override { return app_.obs_connection_desk().report_memory().plugin_missing; }
    std::string obs_plugins_folder_trimmed() const override { return app_.onboarding_desk().obs_plugins_folder_trimmed(); }
    void install_companion_plugin() override { app_.onboarding_desk().install_companion_plugin(); }

    const ObsFacts& obs_facts() const override { return app_.obs_connection_desk().obs_facts(); }
    // An empty device is passed on as it is; what it means is left to the audio desk.
    void apply_monitor_output(std::optional<std::size_t> device) override { app_.audio_desk().apply_monitor_output(device); }
    void monitor_devices_asked(Clock::time_point at) override { app_.obs_connection_desk().note_monitor_devices_asked(at); }
    // The window gets the desk through its const port, so it can read the monitors but not steer
    // them from here.
    const MonitorPort& monitors() const override { return app_.monitor_desk(); }
    const AudioPort& audio() const override { return app_.audio_desk(); }

    // The note is the bug report form's own description, not a copy kept for Settings, so text put
    // in that form shows up here too.
    const std::string& report_note() const override { return app_.diagnostics_desk().bug_report_form().description; }
    void set_report_note(std::string note) override { app_.diagnostics_desk().set_report_note(std::move(note)); }
    const std::string& shown_diagnostics_summary() override { return app_.diagnostics_desk().shown_diagnostics_summary(); }
    // The caller supplies the summary, so what is sent is the text it passes, not one built anew
    // here.
    void send_diagnostics_button(const std::string& summary, const std::string& reason) override {
        app_.diagnostics_desk().send_diagnostics_button(summary, reason);
    }
    std::string diagnostics_summary() override { return app_.diagnostics_desk().diagnostics_summary(); }
    void report_saved(const std::filesystem::path& report) override { app_.diagnostics_desk().note_report_saved(report); }
    // Hands out the desk's own optional, so the caller must check that it holds a path before
    // using it.
    const std::optional<std::filesystem::path>& latest_report() const override {
        return app_.diagnostics_desk().latest_report();
    }

    bool paths_revealed() const override { return app_.main_windows_desk().windows().paths_revealed; }
    void shorten_paths() override { app_.main_windows_desk().shorten_paths(); }
    bool place_pick_open() const override { return app_.main_windows_desk().place_pick_open(); }
    void start_place_pick(FolderKind kind) override { app_.main_windows_desk().start_place_pick(kind); }
    void validate_folder_setting(FolderKind kind, const std::string& picked) override {
        app_.main_windows_desk().validate_folder_setting(kind, picked);
    }
    void reset_path_edits() override { app_.main_windows_desk().reset_path_edits(); }
    void folder_pick_upkeep() override { app_.main_windows_desk().folder_pick_upkeep(); }
    void folder_change_dialogs() override { app_.main_windows_desk().folder_change_dialogs(); }

    void rescan_media_library() override { app_.library_desk().rescan_media_library(); }
    void sync_mark(bool retake) override { app_.obs_connection_desk().sync_mark(retake); }

    // MIDI is reached through the audio desk, which also takes the settings changes and the port
    // refresh below.
    const MidiLink& midi() override { return app_.audio_desk().midi(); }
    void follow_midi_settings(bool enabled, const std::optional<std::string>& device) override {
        app_.audio_desk().follow_midi_settings(enabled, device);
    }
    void refresh_midi_ports() override { app_.audio_desk().refresh_midi_ports(); }
    // Goes straight to the App, as a repaint belongs to the frame and not to a desk.
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }

private:
    // Not owned: the App must outlive this object.
    App& app_;
};

// The caller owns the hooks, and must drop them before the App goes away.
std::unique_ptr<SettingsWindowHooks> settings_window_hooks(App& app) {
    return std::make_unique<AppSettingsWindowHooks>(app);
}

}  // namespace app

// Dereferenced without a check, so the desk must have been created before the first call.
app::SettingsWindowDesk& App::settings_window_desk() { return *settings_window_desk_; }
