#pragma once
// What Korvane writes into an OBS profile's "SimpleOutput" section: the replay buffer on and,
// with a hardware encoder, that encoder for stream and recording.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace recording_settings {

// The profile values that matter here, each absent when the profile does not set it.
struct RecordingProfile {
    std::optional<std::string> output_mode;     // Output / Mode
    std::optional<std::string> rec_encoder;     // SimpleOutput / RecEncoder
    std::optional<std::string> rec_quality;     // SimpleOutput / RecQuality
    std::optional<std::string> stream_encoder;  // SimpleOutput / StreamEncoder
    std::optional<std::string> rec_rb;          // SimpleOutput / RecRB
};

using ProfileEntry = std::pair<std::string, std::string>;  // key, value

// "nvenc", "amd", "qsv" or "apple_h264" for the first H.264 hardware encoder OBS offers.
std::optional<std::string> hardware_encoder_key(const std::vector<std::string>& encoder_ids);

// The entries to write; none for a profile in Advanced output mode.
std::vector<ProfileEntry> profile_entries(const RecordingProfile& profile,
                                          const std::optional<std::string>& hardware_key);

// One sentence for the log saying what the entries change.
std::string hardware_encoder_name(const std::vector<ProfileEntry>& entries);

}  // namespace recording_settings
