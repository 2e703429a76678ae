#pragma once
// What other desks read of the first-run set-up: the state of Korvane's OBS install, the set-up
// card's rows and blocks as last drawn, and what OBS last told Quick Status (memory only,
// nothing saved).
#include "app/ui/setup_rows.h"
#include "base/channel.h"
#include "obs/ui_event.h"
#include "private_obs/install.h"
#include "private_obs/installed.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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

    CheckFacts check_facts;
    // The folder OBS records to, as it last said; the machine snapshot finds its disk.
    std::optional<std::string> record_directory;
    // OBS's own log folder, known once OBS has crashed: the status message offers it.
    std::optional<std::filesystem::path> obs_log_dir;
};

}  // namespace app
