#include "recording_settings/recording_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace recording_settings {

namespace {

constexpr std::pair<std::string_view, std::string_view> encoder_labels[] = {
    {"nvenc", "NVIDIA H.264"},    {"nvenc_hevc", "NVIDIA HEVC"}, {"nvenc_av1", "NVIDIA AV1"},
    {"amd", "AMD H.264"},         {"amd_hevc", "AMD HEVC"},      {"amd_av1", "AMD AV1"},
    {"qsv", "Intel H.264"},       {"qsv_av1", "Intel AV1"},      {"apple_h264", "Apple H.264"},
    {"apple_hevc", "Apple HEVC"}, {"x264", "x264 (CPU)"},        {"x264_lowcpu", "x264 (low CPU)"},
};
constexpr std::pair<std::string_view, std::string_view> quality_labels[] = {
    {"HQ", "Indistinguishable"}, {"Small", "Smaller files"}, {"Stream", "Same as stream"}};

bool is_simple_mode(const std::optional<std::string>& mode) {
    if (!mode) return true;
    std::string lower(*mode);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "simple";
}

}  // namespace

std::string encoder_label(std::string_view key) {
    for (const auto& [k, label] : encoder_labels)
        if (k == key) return std::string(label);
    return std::string(key);
}

std::string quality_label(std::string_view key) {
    for (const auto& [k, label] : quality_labels)
        if (k == key) return std::string(label);
    return std::string(key);
}

std::string_view quality_explanation(std::string_view key) {
    if (key == "HQ")
        return "OBS's \"Indistinguishable Quality, Large File Size\": a quality, not a bitrate, so an easy picture "
               "stays small and a hard one (a game, grain, fast motion) gets what it needs. Measured on a Mac: 5.5 to "
               "7.6 Mbps for ordinary 1080p, about 38 Mbps for 4K.";
    if (key == "Small")
        return "OBS's \"High Quality, Medium File Size\". Measured on a Mac with Apple's encoder: about a quarter of "
               "the size, and softer than recording as the stream.";
    if (key == "Stream")
        return "The stream's encoder and bitrate, OBS's default: one encode for both, but a recording no better than "
               "the stream (6000 kbps unless changed).";
    return {};
}

RecordingSummary recording_summary(const RecordingProfile& profile, const std::optional<StartedWith>& started,
                                   const std::optional<VideoSizes>& video) {
    if (!is_simple_mode(profile.output_mode))
        return {false, "Set in OBS — OBS is in Advanced output mode, where Korvane doesn't set the recording."};
    const std::string encoder = profile.rec_encoder.value_or(""), quality = profile.rec_quality.value_or("");
    if (started && (started->encoder != encoder || started->quality != quality))
        return {true, fmt::format("{}, {} from OBS's next start — OBS reads what it records with when it starts; until "
                                  "then it records with {}, {}.",
                                  encoder_label(encoder), quality_label(quality), encoder_label(started->encoder),
                                  quality_label(started->quality))};
    if (video && (video->output_width < video->base_width || video->output_height < video->base_height))
        return {true, fmt::format("{}×{}, below the {}×{} canvas — OBS scales the picture down before it records and "
                                  "streams. Preflight › Video sets what OBS sends out.",
                                  video->output_width, video->output_height, video->base_width, video->base_height)};
    if (quality == "Stream")
        return {true, "Same as stream — the recording is no better than the stream (6000 kbps unless changed). "
                      "Preflight › Recording sets it."};
    return {false, fmt::format("{}, {}{} — what OBS records with, from its profile.", encoder_label(encoder),
                               quality_label(quality),
                               video ? fmt::format(", {}×{}", video->output_width, video->output_height) : std::string())};
}

}  // namespace recording_settings
