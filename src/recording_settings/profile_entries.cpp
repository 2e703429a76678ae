/*
 * Decides which recording values to add to a Simple-mode profile and words the change for the log.
 * The encoder identifiers are first reduced to one hardware key, profile_entries compares that key
 * with what the profile holds, and hardware_encoder_name describes the resulting entries. Nothing
 * is written to the profile here and no state is kept between calls.
 */
#include "recording_settings/profile_entries.h"

#include <cctype>

namespace recording_settings {
namespace {

bool equals_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string encoder_words(const std::string& key) {
    if (key == "apple_h264") return "Apple's encoder";
    if (key == "nvenc") return "NVIDIA's encoder";
    if (key == "amd") return "AMD's encoder";
    if (key == "qsv") return "Intel's encoder";
    return "the GPU's encoder";
}

}  // namespace

// The table's order decides, not the order of the identifiers: obs_qsv11 listed before
// ffmpeg_nvenc still gives nvenc. Matching is exact.
std::optional<std::string> hardware_encoder_key(const std::vector<std::string>& encoder_ids) {
    static const std::pair<const char*, const char*> order[] = {
        {"ffmpeg_nvenc", "nvenc"},
        {"h264_texture_amf", "amd"},
        {"obs_qsv11", "qsv"},
        {"com.apple.videotoolbox.videoencoder.ave.avc", "apple_h264"}};
    for (const auto& [id, key] : order)
        for (const auto& offered : encoder_ids)
            if (offered == id) return key;
    return std::nullopt;
}

std::vector<ProfileEntry> profile_entries(const RecordingProfile& profile,
                                          const std::optional<std::string>& hardware_key) {
    std::vector<ProfileEntry> out;
    // An absent mode counts as Simple.
    if (profile.output_mode && !equals_ignoring_case(*profile.output_mode, "simple")) return out;
    if (!profile.rec_rb || *profile.rec_rb == "false") out.emplace_back("RecRB", "true");
    // The replay buffer entry is already in the list, so it is returned even without a hardware
    // encoder.
    if (!hardware_key) return out;
    if (!profile.stream_encoder || *profile.stream_encoder == "x264") out.emplace_back("StreamEncoder", *hardware_key);
    // Follows the encoder that will be in force after the entries are written, since the quality
    // test below depends on it. A profile with x264_lowcpu keeps that encoder and therefore its
    // quality too.
    std::string recording = profile.rec_encoder.value_or("");
    if (!profile.rec_encoder || *profile.rec_encoder == "x264") {
        out.emplace_back("RecEncoder", *hardware_key);
        recording = *hardware_key;
    }
    if (!recording.starts_with("x264") && (!profile.rec_quality || *profile.rec_quality == "Stream"))
        out.emplace_back("RecQuality", "HQ");
    return out;
}

// Collects what is present first, so the wording doesn't depend on the order of the entries. The
// pointers refer into the caller's list, which stays unchanged meanwhile.
std::string hardware_encoder_name(const std::vector<ProfileEntry>& entries) {
    const std::string* rec = nullptr;
    const std::string* stream = nullptr;
    bool quality = false, replay = false;
    for (const auto& [key, value] : entries) {
        if (key == "RecEncoder") rec = &value;
        else if (key == "StreamEncoder") stream = &value;
        else if (key == "RecQuality") quality = true;
        else if (key == "RecRB") replay = true;
    }
    std::vector<std::string> phrases;
    if (rec && quality) phrases.push_back("Recording set to " + encoder_words(*rec) + ", Indistinguishable quality");
    else if (rec) phrases.push_back("Recording set to " + encoder_words(*rec));
    else if (quality) phrases.push_back("Recording set to Indistinguishable quality");
    if (stream) phrases.push_back("stream set to " + encoder_words(*stream));
    if (replay) phrases.push_back("replay buffer on");
    std::string out;
    for (const auto& phrase : phrases) out += (out.empty() ? "" : "; ") + phrase;
    // A phrase that starts with a small letter may come first: RecRB alone gives "Replay buffer
    // on".
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace recording_settings
