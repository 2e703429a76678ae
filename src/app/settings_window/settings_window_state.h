#pragma once
// What the Settings window keeps between frames: the pending values and the ffmpeg download
// started from its Basic tab.
#include "settings/pending_settings.h"
#include "base/channel.h"
#include "private_obs/debian_package.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace app {

struct SettingsWindowState {
    settings::PendingSettings pending;
    bool drawn = false;  // the window was drawn last frame: an opening copies the stored values
    // MIDI's switch and port as the window opened: they take effect at once, and Cancel or the
    // close button puts them back.
    bool midi_enabled_at_open = false;
    std::optional<std::string> midi_device_at_open;
    // The ffmpeg download: running, its answer (none: installed), and the last failure.
    std::shared_ptr<Channel<std::optional<std::string>>> ffmpeg_download;
    std::optional<std::string> ffmpeg_download_failure;
    // The Debian package of the OBS found, read once per program found.
    std::optional<std::pair<std::string, std::optional<private_obs::DebianPackage>>> obs_package;
};

}  // namespace app
