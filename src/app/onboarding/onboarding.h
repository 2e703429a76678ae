#pragma once
// What the App keeps for the first-run set-up and the permission rows between frames (memory
// only, nothing saved): what other desks read of it, the local-network check and the queue of
// permission asks.
#include "app/desk_hooks/onboarding_facts.h"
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

enum class PreflightTab : std::uint8_t { QuickStatus, Video, Audio, Streaming, Recording, PreviewAudio };

// The desk's own part beside what others read: the local-network check, the permission asks,
// the machine snapshot, the Preflight window's tab and the audio self-test.
struct OnboardingState : Onboarding {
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
