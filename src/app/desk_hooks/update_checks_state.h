#pragma once
// What the App keeps of the update checks: the launch check's and the Help menu's results as they
// come, the newest release heard of, which the banners offer until the program quits, and what
// the Check for Updates window shows.
#include "base/channel.h"
#include "base/result.h"
#include "self_update/update_check.h"
#include "self_update/update_install.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace app {

struct UpdatesClosed {};
struct UpdatesChecking {};  // a Help-menu check is running
using UpdatesWindowState = std::variant<UpdatesClosed, UpdatesChecking, self_update::UpdateCheck>;

// Where an installation from inside Korvane stands.
namespace self_install {
struct Idle {};
struct Downloading {
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;
};
struct Checking {};
struct Ready {
    self_update::StagedUpdate staged;
};
struct Failed {
    std::string text;
};
// "Restart and update" was chosen: the exit step puts the staged version in place.
struct Scheduled {
    self_update::StagedUpdate staged;
};
}  // namespace self_install
using SelfUpdateState = std::variant<self_install::Idle, self_install::Downloading, self_install::Checking,
                                     self_install::Ready, self_install::Failed, self_install::Scheduled>;

struct UpdateChecks {
    std::shared_ptr<Channel<self_update::UpdateCheck>> launch_results =
        std::make_shared<Channel<self_update::UpdateCheck>>();
    // Each Help-menu check sends on its own Sender of this channel.
    std::shared_ptr<Channel<self_update::UpdateCheck>> manual_results =
        std::make_shared<Channel<self_update::UpdateCheck>>();
    std::optional<self_update::Available> offer;  // only ever replaced, never cleared
    UpdatesWindowState window;
    SelfUpdateState install;
    // The running installation's messages; a new channel for each installation.
    std::shared_ptr<Channel<self_update::SelfUpdateProgress>> install_progress;
    // Where this copy is installed, or why it can't replace itself: looked at when the window
    // opens and again when an update is asked for, never every frame.
    std::optional<korvane::Result<std::filesystem::path>> install_place;
    std::function<korvane::Result<std::filesystem::path>()> probe_install_place = [] {
        return self_update::probe_install_place();
    };
    // Whose signatures an update must carry.
    self_update::Trust trust = self_update::release_trust();
};

}  // namespace app
