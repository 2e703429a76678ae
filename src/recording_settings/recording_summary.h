#pragma once
// What OBS records with, in one line for Quick Status's "Recording" row, and the names people
// read for the Simple output mode's encoder and quality keys.
#include "recording_settings/profile_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recording_settings {

// "NVIDIA H.264" for "nvenc", "x264 (low CPU)" for "x264_lowcpu"; any other key as itself.
std::string encoder_label(std::string_view key);
// "Indistinguishable" for "HQ", "Smaller files" for "Small", "Same as stream" for "Stream".
std::string quality_label(std::string_view key);

// The hover texts of the Preflight recording rows: a quality preset's explanation (empty for a
// key that isn't one), the encoder choice's, and the one of output sizes above 1920×1080.
std::string_view quality_explanation(std::string_view key);
inline constexpr std::string_view encoder_choice_hover =
    "Only the encoders this OBS has. H.264 opens in every editor; HEVC and AV1 make smaller files at the same "
    "quality, which 4K needs.";
inline constexpr std::string_view large_size_hover =
    "1080p is the standard, and Korvane's main stream. A larger canvas streams well only if this computer and its "
    "upload keep up: more pixels to draw and encode every frame, several times the bitrate for every site (set it in "
    "OBS → Settings → Output), and not every site accepts 4K. Test it before a show.";

// OBS's Simple output mode, which an empty mode also is, in any case.
bool is_simple_output_mode(std::string_view mode);

// The Simple output mode's encoder keys this OBS can record with, from the encoder identifiers
// it offers: x264 always, each hardware key whose encoder is offered, and `current` when it is
// none of those (a key set in OBS itself is still shown as the one in use).
std::vector<std::string> recording_encoder_choices(const std::vector<std::string>& encoder_ids,
                                                   const std::string& current);
// The Simple output mode's quality keys, and `current` when it is none of them.
std::vector<std::string> recording_quality_choices(const std::string& current);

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
