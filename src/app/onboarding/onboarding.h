#pragma once
// What the App keeps for the first-run set-up and the permission rows between frames (memory
// only, nothing saved): the state of Korvane's OBS install, the set-up card's rows as last drawn,
// the local-network check and the queue of permission asks.
#include "app/onboarding/permissions.h"
#include "app/onboarding/setup_rows.h"
#include "channel.h"
#include "private_obs/install.h"
#include "private_obs/installed.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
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
    std::deque<std::pair<PermissionButton, AccessKind>> permission_queue;
    std::optional<AccessKind> permission_waiting_for;
    bool permissions_prompted = false;
    // The Preflight window's flags, which the permission step sets once for it.
    bool preflight_open = false;
    bool preflight_quick_status_tab = false;
};

}  // namespace app
