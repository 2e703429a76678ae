#pragma once
// One shot input's settings as the show holds them, for pushing them to OBS again when OBS has
// drifted from the show (ObsHandle::resync_shot_settings).
#include "show_records/source_kinds.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace obs {

struct ShotInputSettings {
    std::string input;
    std::optional<std::string> file;  // the media file, when the input plays one
    bool looping = false;
    bool hold_last_frame = false;
    float gain = 1.0f;
    bool muted = false;
    show::AudioMonitor monitor{};
};

// The input settings object the listed fields give, in list order: "file" as "local_file" (only
// with a file), "looping", and "hold_last_frame" as "clear_on_media_end" (its opposite). The
// other fields ("volume", "muted", "monitoring") are requests of their own.
nlohmann::json shot_settings_object(const ShotInputSettings& input, const std::vector<std::string>& fields);

}  // namespace obs
