#pragma once
// Installing the pinned OBS build for this computer: download it from the download host,
// refuse it unless its size and SHA-256 match the pin (before anything in it is unpacked or
// run), unpack it with a guard against entries that would land outside the target folder, and
// swap it into place so the previous copy survives every failure before the last step.
#include "base/channel.h"
#include "base/result.h"
#include "private_obs/pins.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace private_obs {

namespace fs = std::filesystem;

namespace install_msg {
struct Progress {
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;
};
struct Checking {};
struct Failed { std::string text; };
struct Installed { Build build; };
}  // namespace install_msg
using ObsInstallMsg = std::variant<install_msg::Progress, install_msg::Checking, install_msg::Failed,
                                   install_msg::Installed>;

// The whole install, blocking (run it on a thread of its own). `pins` is the compiled-in list
// with the download host of the settings as its mirror. It sends Progress and Checking.
korvane::Result<Build> install_pinned_obs(const Pins& pins, const Sender<ObsInstallMsg>& sender);

// Starts the install on a thread of its own, which also sends the outcome (Installed or
// Failed) and logs "install failed: {}" on failure.
void spawn_obs_install(Pins pins, Sender<ObsInstallMsg> sender);

// Unpacks a zip archive into `destination` (an empty folder) and checks that it holds OBS's
// program bin/64bit/obs. Entries with absolute paths or "..", symbolic links that point
// outside, and entries that would be written through a symbolic link are refused.
korvane::Result<void> install_from_archive(const fs::path& archive, const fs::path& destination);

// "Downloading OBS… {}%", "Downloading OBS… {} MB" or "Checking OBS…".
std::string download_progress_text(const ObsInstallMsg& message);

}  // namespace private_obs
