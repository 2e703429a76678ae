/*
 * Supplies the choices, labels and status text for recording in Simple output mode. Constant
 * tables tie OBS's encoder identifiers to profile keys and the keys to readable names; the choice
 * lists and the summary draw on them. An unknown key is passed through as it stands, so a profile
 * value missing from the tables can still be shown. The summary checks its conditions in a fixed
 * order and reports the first that holds.
 */
#include "recording_settings/recording_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace recording_settings {

namespace {

// The row order is also the order in which recording_encoder_choices offers the hardware encoders,
// so moving a row changes that list. A key without a row here is not offered unless it is the
// current one.
constexpr std::pair<std::string_view, std::string_view> encoder_labels[] = {
    {"nvenc", "NVIDIA H.264"},    {"nvenc_hevc", "NVIDIA HEVC"}, {"nvenc_av1", "NVIDIA AV1"},
    {"amd", "AMD H.264"},         {"amd_hevc", "AMD HEVC"},      {"amd_av1", "AMD AV1"},
    {"qsv", "Intel H.264"},       {"qsv_av1", "Intel AV1"},      {"apple_h264", "Apple H.264"},
    {"apple_hevc", "Apple HEVC"}, {"x264", "x264 (CPU)"},        {"x264_lowcpu", "x264 (low CPU)"},
};
constexpr std::pair<std::string_view, std::string_view> quality_labels[] = {
    {"HQ", "Indistinguishable"}, {"Small", "Smaller files"}, {"Stream", "Same as stream"}};

// A profile that sets no mode counts as Simple, like one whose mode is empty.
bool is_simple_mode(const std::optional<std::string>& mode) { return !mode || is_simple_output_mode(*mode); }

// OBS's encoder identifiers behind each Simple output mode key.
constexpr std::pair<std::string_view, std::string_view> encoder_ids_of_keys[] = {
    {"ffmpeg_nvenc", "nvenc"},
    {"jim_nvenc", "nvenc"},
    {"ffmpeg_hevc_nvenc", "nvenc_hevc"},
    {"jim_hevc_nvenc", "nvenc_hevc"},
    {"jim_av1_nvenc", "nvenc_av1"},
    {"h264_texture_amf", "amd"},
    {"h265_texture_amf", "amd_hevc"},
    {"av1_texture_amf", "amd_av1"},
    {"obs_qsv11", "qsv"},
    {"obs_qsv11_v2", "qsv"},
    {"obs_qsv11_av1", "qsv_av1"},
    {"com.apple.videotoolbox.videoencoder.ave.avc", "apple_h264"},
    {"com.apple.videotoolbox.videoencoder.ave.hevc", "apple_hevc"},
};

}  // namespace

// Lower-cases a copy before comparing, so "Simple" and "SIMPLE" both match; the cast to unsigned
// char keeps tolower defined for bytes above 127.
bool is_simple_output_mode(std::string_view mode) {
    std::string lower(mode);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.empty() || lower == "simple";
}

// x264 always leads, since it needs no hardware. The identifiers jim_nvenc, ffmpeg_nvenc and
// obs_qsv11_av1 with no current value give x264, nvenc, qsv_av1. x264_lowcpu has no identifier in
// the table, so it appears only as the current value.
std::vector<std::string> recording_encoder_choices(const std::vector<std::string>& encoder_ids,
                                                   const std::string& current) {
    std::vector<std::string> keys{"x264"};
    // In the order of the label table: a key is offered once however many identifiers carry it.
    for (const auto& [key, label] : encoder_labels) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        const bool offered = std::any_of(std::begin(encoder_ids_of_keys), std::end(encoder_ids_of_keys), [&](const auto& pair) {
            return pair.second == key && std::find(encoder_ids.begin(), encoder_ids.end(), pair.first) != encoder_ids.end();
        });
        if (offered) keys.emplace_back(key);
    }
    // Keeps the profile's own value selectable even when this machine doesn't offer it; the list
    // would otherwise lack the setting in force.
    if (!current.empty() && std::find(keys.begin(), keys.end(), current) == keys.end()) keys.push_back(current);
    return keys;
}

std::vector<std::string> recording_quality_choices(const std::string& current) {
    std::vector<std::string> keys{"HQ", "Small", "Stream"};  // the best first
    if (!current.empty() && std::find(keys.begin(), keys.end(), current) == keys.end()) keys.push_back(current);
    return keys;
}

// Returns a copy, so the result outlives the key passed in.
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

// The texts are string literals, so the view stays valid after the call. An unknown key gives an
// empty view.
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

// The order of the tests matters, as just one message is returned: a pending restart hides a
// scaled-down picture, which in turn hides the Stream quality notice. The first field is true for
// those three and false for Advanced mode and the plain description.
RecordingSummary recording_summary(const RecordingProfile& profile, const std::optional<StartedWith>& started,
                                   const std::optional<VideoSizes>& video) {
    if (!is_simple_mode(profile.output_mode))
        return {false, "Set in OBS — OBS is in Advanced output mode, where Korvane doesn't set the recording."};
    // Absent values become empty strings, so an unset encoder equals an empty one in the
    // comparison with what OBS started with.
    const std::string encoder = profile.rec_encoder.value_or(""), quality = profile.rec_quality.value_or("");
    // Either difference is enough. If the profile now says nvenc but OBS started with x264, both
    // are named: the new pair first, then the one still in use. Without start values this test is
    // skipped.
    if (started && (started->encoder != encoder || started->quality != quality))
        return {true, fmt::format("{}, {} from OBS's next start — OBS reads what it records with when it starts; until "
                                  "then it records with {}, {}.",
                                  encoder_label(encoder), quality_label(quality), encoder_label(started->encoder),
                                  quality_label(started->quality))};
    // One smaller side is enough: 1280×720 on a 1920×1080 canvas is reported, equal or larger
    // sizes are not.
    if (video && (video->output_width < video->base_width || video->output_height < video->base_height))
        return {true, fmt::format("{}×{}, below the {}×{} canvas — OBS scales the picture down before it records and "
                                  "streams. Preflight › Video sets what OBS sends out.",
                                  video->output_width, video->output_height, video->base_width, video->base_height)};
    if (quality == "Stream")
        return {true, "Same as stream — the recording is no better than the stream (6000 kbps unless changed). "
                      "Preflight › Recording sets it."};
    // The size is added only when known: nvenc with HQ at 1920×1080 begins "NVIDIA H.264,
    // Indistinguishable, 1920×1080", and without sizes the text goes straight on after the
    // quality.
    return {false, fmt::format("{}, {}{} — what OBS records with, from its profile.", encoder_label(encoder),
                               quality_label(quality),
                               video ? fmt::format(", {}×{}", video->output_width, video->output_height) : std::string())};
}

}  // namespace recording_settings
