#pragma once
// What construction hands the App: the OBS control handle, the controllers, the ports and the
// outside services' addresses, and the makers of the hooks through which the desks reach the App.
// Tests build an App with their own Services, replacing any part with a fake.
#include "app/app_state.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class App;

namespace destinations {
class KeyStore;
}
namespace settings {
class SettingsFile;
}
namespace streamdeck {
class StreamDeckController;
}

namespace app {

class AudioObsPort;
class CueHooks;
class DeviceController;
class DiagnosticsHooks;
class MainWindowsHooks;
class ObsControl;
class ObsReadiness;
class PrivateObs;
class SettingsWindowHooks;
class ShotObsPort;
class ShowFileHooks;
class ShowFiles;
class ShowServices;
class ShowStructureHooks;
class StagingHooks;
class StagingObsPort;
class ToolsHooks;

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

// What the show file desk asks of the App (show_files_hooks.cpp).
std::unique_ptr<ShowFileHooks> show_file_hooks(App& app);
// What the diagnostics, Tools and Show Structure desks ask of the App (desk_hooks/*_hooks.cpp).
std::unique_ptr<DiagnosticsHooks> diagnostics_hooks(App& app);
std::unique_ptr<ToolsHooks> tools_hooks(App& app);
std::unique_ptr<ShowStructureHooks> show_structure_hooks(App& app);

// A port without an OBS control handle (a stand-in ObsControl): connected never, every call logged.
std::unique_ptr<ShotObsPort> shot_obs_not_available();

}  // namespace app
