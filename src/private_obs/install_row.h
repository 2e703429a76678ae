#pragma once
// The private OBS row of the Settings window's Advanced tab, as data: which button it offers,
// whether that is enabled, and the status label with its hover texts. The tab draws it.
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

// `job` is the last message of a running install (none when no install runs); `failure` the
// text of the last failed install; `state` the installed state (none: not computed yet);
// `busy` whether OBS is connected or a connection is being made.
InstallRow install_row(const std::optional<ObsInstallMsg>& job, bool job_running,
                       const std::optional<std::string>& failure, const std::optional<InstalledState>& state,
                       bool busy, const std::filesystem::path& program);

}  // namespace private_obs
