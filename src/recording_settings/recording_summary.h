#pragma once
// What OBS records with, in one line for Quick Status's "Recording" row, and the names people
// read for the Simple output mode's encoder and quality keys.
#include "recording_settings/profile_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace recording_settings {

// "NVIDIA H.264" for "nvenc", "x264 (low CPU)" for "x264_lowcpu"; any other key as itself.
std::string encoder_label(std::string_view key);
// "Indistinguishable" for "HQ", "Smaller files" for "Small", "Same as stream" for "Stream".
std::string quality_label(std::string_view key);

struct StartedWith {
    std::string encoder;
    std::string quality;
};
// OBS's canvas (base) and output sizes, all four non-zero.
struct VideoSizes {
    std::uint32_t base_width = 0, base_height = 0;
    std::uint32_t output_width = 0, output_height = 0;
};
struct RecordingSummary {
    bool warning = false;
    std::string text;
};

// `started` is what OBS records with until its next start, when that differs from the file.
RecordingSummary recording_summary(const RecordingProfile& profile, const std::optional<StartedWith>& started,
                                   const std::optional<VideoSizes>& video);

}  // namespace recording_settings
