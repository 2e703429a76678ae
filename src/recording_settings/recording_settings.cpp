/*
 * Fills in recording defaults for a Simple-mode profile without overriding most deliberate
 * choices, and puts the result into one sentence. A caller gets a key from hardware_encoder_key,
 * passes it with the profile to profile_entries, and hands the returned list to
 * hardware_encoder_name. The functions work on their arguments alone, so storing the entries is
 * left to the caller.
 */
#include "recording_settings/recording_settings.h"

#include <algorithm>
#include <cctype>

namespace recording_settings {
namespace {

bool equals_ignoring_case(const std::string& a, const std::string& b) {
    // The size test must come first, as std::equal with three iterators reads as many characters
    // from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives the first value stored under the key. The wording below uses it both to fetch an encoder
// and merely to learn whether a key was written.
std::optional<std::string> entry(const std::vector<ProfileEntry>& entries, const std::string& key) {
    for (const auto& [k, v] : entries) {
        if (k == key) return v;
    }
    return std::nullopt;
}

std::string encoder_words(const std::string& key) {
    if (key == "apple_h264") return "Apple's encoder";
    if (key == "nvenc") return "NVIDIA's encoder";
    if (key == "amd") return "AMD's encoder";
    if (key == "qsv") return "Intel's encoder";
    return "the GPU's encoder";
}

}  // namespace

std::optional<std::string> hardware_encoder_key(const std::vector<std::string>& encoder_ids) {
    static const std::pair<const char*, const char*> preference[] = {
        {"ffmpeg_nvenc", "nvenc"},
        {"h264_texture_amf", "amd"},
        {"obs_qsv11", "qsv"},
        {"com.apple.videotoolbox.videoencoder.ave.avc", "apple_h264"},
    };
    // Walks the preferences outside and the offered identifiers inside, so a machine with both
    // NVIDIA and Intel encoders gets nvenc. An empty list gives none.
    for (const auto& [id, key] : preference) {
        if (std::find(encoder_ids.begin(), encoder_ids.end(), id) != encoder_ids.end()) return key;
    }
    return std::nullopt;
}

// An empty profile with key nvenc yields RecRB true, StreamEncoder nvenc, RecEncoder nvenc and
// RecQuality HQ, in that order. Without a key only RecRB can result.
std::vector<ProfileEntry> profile_entries(const RecordingProfile& profile, const std::optional<std::string>& hardware_key) {
    std::vector<ProfileEntry> entries;
    if (profile.output_mode && !equals_ignoring_case(*profile.output_mode, "simple")) return entries;
    if (!profile.rec_rb || *profile.rec_rb == "false") entries.emplace_back("RecRB", "true");
    if (!hardware_key) return entries;
    if (!profile.stream_encoder || *profile.stream_encoder == "x264") entries.emplace_back("StreamEncoder", *hardware_key);
    std::string recording_encoder = profile.rec_encoder.value_or("");
    if (!profile.rec_encoder || *profile.rec_encoder == "x264") {
        entries.emplace_back("RecEncoder", *hardware_key);
        recording_encoder = *hardware_key;
    }
    // Tests the encoder after any replacement above: x264 turned into nvenc qualifies for HQ,
    // whereas x264_lowcpu stays and blocks it. A quality other than Stream, such as Small, is
    // kept.
    if (!recording_encoder.starts_with("x264") && (!profile.rec_quality || *profile.rec_quality == "Stream")) {
        entries.emplace_back("RecQuality", "HQ");
    }
    return entries;
}

std::string hardware_encoder_name(const std::vector<ProfileEntry>& entries) {
    std::vector<std::string> phrases;
    auto rec_encoder = entry(entries, "RecEncoder");
    auto rec_quality = entry(entries, "RecQuality");
    if (rec_encoder && rec_quality) {
        phrases.push_back("Recording set to " + encoder_words(*rec_encoder) + ", Indistinguishable quality");
    } else if (rec_encoder) {
        phrases.push_back("Recording set to " + encoder_words(*rec_encoder));
    } else if (rec_quality) {
        phrases.push_back("Recording set to Indistinguishable quality");
    }
    // For stream and replay entries alone the sentence becomes "Stream set to NVIDIA's encoder;
    // replay buffer on", with nvenc as the key.
    if (auto stream = entry(entries, "StreamEncoder")) phrases.push_back("stream set to " + encoder_words(*stream));
    if (entry(entries, "RecRB")) phrases.push_back("replay buffer on");
    std::string sentence;
    for (const auto& phrase : phrases) sentence += (sentence.empty() ? "" : "; ") + phrase;
    if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

}  // namespace recording_settings
