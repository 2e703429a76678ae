#pragma once
// The private OBS row of the Settings window's Advanced tab, as data: which button it offers,
// whether that is enabled, and the status label with its hover texts. The tab draws it.
#include "private_obs/debian_package.h"
#include "private_obs/install.h"
#include "private_obs/installed.h"

#include <filesystem>
#include <optional>
#include <string>

namespace private_obs {

struct InstallRow {
    std::optional<std::string> button;  // "Install" or "Update"
    bool button_enabled = false;
    std::string button_hover;
    std::string label;
    std::string label_hover;
};

// The OBS Korvane runs where it has no build of its own: the program found, the version it
// reports, and the Debian package that installed it, if one did.
struct SystemObs {
    std::string program;
    std::optional<std::string> version;
    std::optional<DebianPackage> package;
};

// `job` is the last message of a running install (none when no install runs); `failure` the
// text of the last failed install; `state` the installed state (none: not computed yet);
// `busy` whether OBS is connected or a connection is being made; `system_obs` the OBS in use
// when there is no build of Korvane's own (none: no OBS found).
InstallRow install_row(const std::optional<ObsInstallMsg>& job, bool job_running,
                       const std::optional<std::string>& failure, const std::optional<InstalledState>& state,
                       bool busy, const std::filesystem::path& program,
                       const std::optional<SystemObs>& system_obs = std::nullopt);

}  // namespace private_obs
