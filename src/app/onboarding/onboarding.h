#pragma once
// What the App keeps for the first-run set-up and the permission rows between frames (memory
// only, nothing saved): the state of Korvane's OBS install, the set-up card's rows as last drawn,
// the local-network check and the queue of permission asks.
#include "app/onboarding/audio_self_test.h"
#include "app/onboarding/machine_snapshot.h"
#include "app/onboarding/machine_snapshot_watch.h"
#include "app/onboarding/media_access_watch.h"
#include "app/onboarding/permissions.h"
#include "app/ui/setup_rows.h"
#include "base/channel.h"
#include "obs/ui_event.h"
#include "platform/machine_load.h"
#include "private_obs/debian_package.h"
#include "private_obs/install.h"
#include "private_obs/installed.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace app {

// Where a block of the set-up card was drawn this frame, in screen points.
struct CardBlock {
    std::string name;
    float top = 0;
    float bottom = 0;
    float width = 0;
};

// What OBS last told that Quick Status reads and nothing else keeps; a new connection starts
// them afresh.
struct CheckFacts {
    std::optional<obs::ui_event::SceneAssignment> scene_assignment;
    std::optional<std::string> other_collection;  // OBS switched to this scene collection
    std::optional<obs::ui_event::BrowserProbeResult> render_probe_result;
    bool render_probe_running = false;
    std::optional<obs::ui_event::RecordingSetup> recording_setup;
    std::optional<bool> projectors_on_top;  // as the companion plugin last reported
    // OBS's renderer and NDI outputs as the companion plugin read them at connection.
    std::optional<obs::ui_event::CompanionConfig> companion_config;
    // OBS's output settings (the landscape stream's bitrate), asked for once per connection.
    std::optional<obs::ui_event::OutputSettings> output_settings;
    bool output_settings_asked = false;
};

enum class PreflightTab : std::uint8_t { QuickStatus, Video, Audio, Streaming, Recording, PreviewAudio };

struct Onboarding {
    // Korvane's OBS: its state against the pinned build (none: not read yet), the running
    // install's channel and its last progress.
    std::optional<private_obs::InstalledState> private_obs_state;
    std::shared_ptr<Channel<private_obs::ObsInstallMsg>> obs_install_job;
    std::optional<private_obs::ObsInstallMsg> obs_install_progress;
    bool connect_when_installed = false;
    bool locate_obs_clicked = false;

    std::vector<SetupRow> rows;  // the card's rows as last drawn
    std::vector<CardBlock> blocks;
    float card_width = 0;

    // The local-network check and the permission asks.
    std::shared_ptr<Channel<bool>> network_check;
    std::optional<bool> network_check_result;
    // The checks' threads, each with its end flag: stopped and waited for when the App ends, as a
    // check outliving the App would write into a log that isn't its to write any more.
    struct NetworkCheckThread {
        std::shared_ptr<std::atomic<bool>> ended;
        std::jthread thread;
    };
    std::vector<NetworkCheckThread> network_check_threads;
    std::deque<std::pair<PermissionButton, AccessKind>> permission_queue;
    std::optional<AccessKind> permission_waiting_for;
    bool permissions_prompted = false;
    MediaAccessWatch media_access;  // the camera's and microphone's answers, read off the frame

    CheckFacts check_facts;
    // The folder OBS records to, as it last said; the machine snapshot finds its disk.
    std::optional<std::string> record_directory;
    // OBS's own log folder, known once OBS has crashed: the status message offers it.
    std::optional<std::filesystem::path> obs_log_dir;
    std::optional<MachineSnapshot> machine;  // none until the first frame connected to OBS
    MachineSnapshotWatch machine_watch;       // keeps `machine` fresh off the frame
    // The Preflight window: its tab (kept while it is closed) and what it started in this opening.
    PreflightTab preflight_tab = PreflightTab::QuickStatus;
    bool render_probe_started = false;
    bool plugin_devices_asked = false;  // the microphone list, asked once per opening of Preflight
    // The audio self-test of the Preview Audio tab (none: no test), and the OBS inputs of a test
    // that a lost connection cut short, removed once OBS is back.
    std::optional<AudioSelfTest> self_test;
    std::vector<std::string> self_test_leftovers;
    // The Machine menu: busy-application samples every 2 seconds while the window is open (the
    // last 15, started afresh at each opening) and its armed forget.
    std::deque<platform::BusyAppSample> busy_app_samples;
    bool forget_history_armed = false;
};

// Keeps what the event carries for Quick Status, if anything.
void keep_check_facts(Onboarding& state, const obs::UiEvent& event);
// The landscape stream's video bitrate in kbps from OBS's output settings: Simple output mode's
// "VBitrate"; 0 when it isn't known (Advanced mode keeps it in its encoder's own settings).
std::uint32_t landscape_kbps(const obs::ui_event::OutputSettings& settings);

}  // namespace app
