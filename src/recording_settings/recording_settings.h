#pragma once
// What Korvane writes into an OBS profile in Simple output mode: a hardware encoder where the
// machine has one, a recording quality and the replay buffer on; and the sentence that says so.
// A profile in Advanced output mode is left alone.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace recording_settings {

// The profile values that matter here, as the profile holds them (each may be absent).
struct RecordingProfile {
    std::optional<std::string> output_mode;     // Output / Mode
    std::optional<std::string> rec_encoder;     // SimpleOutput / RecEncoder
    std::optional<std::string> rec_quality;     // SimpleOutput / RecQuality
    std::optional<std::string> stream_encoder;  // SimpleOutput / StreamEncoder
    std::optional<std::string> rec_rb;          // SimpleOutput / RecRB
};

// (key, value) for the section "SimpleOutput", in writing order.
using ProfileEntry = std::pair<std::string, std::string>;

// The Simple-mode key of the H.264 hardware encoder among OBS's encoder identifiers, or none.
std::optional<std::string> hardware_encoder_key(const std::vector<std::string>& encoder_ids);
std::vector<ProfileEntry> profile_entries(const RecordingProfile& profile, const std::optional<std::string>& hardware_key);
// One sentence saying what the written entries changed; empty for none.
std::string hardware_encoder_name(const std::vector<ProfileEntry>& entries);

}  // namespace recording_settings
