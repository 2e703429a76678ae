#pragma once
// The OBS version notice of the top panel.
#include "private_obs/discovery.h"

#include <imgui.h>

#include <optional>
#include <string>

namespace app {

enum class NoticeStyle { Warning, Error, Weak };
struct VersionNotice {
    std::string text;
    NoticeStyle style;
    // The version to fetch when this computer can't run the OBS found ("Get OBS {}").
    std::optional<std::string> get_version;
};

// Nothing for an OBS that can be used.
std::optional<VersionNotice> obs_version_notice(const private_obs::ObsVersionVerdict& verdict);

}  // namespace app
