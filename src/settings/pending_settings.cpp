#include "settings/pending_settings.h"

#include "base/unicode_text.h"

#include <filesystem>

namespace settings {

namespace {

std::optional<std::string> trimmed_or_absent(const std::string& text) {
    std::string trimmed(unicode_text::trim(text));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// A program's location is run later with an argument vector: an absolute path, so nothing in it
// can read as an option.
std::optional<std::string> program_location(const std::string& text) {
    auto trimmed = trimmed_or_absent(text);
    if (!trimmed) return trimmed;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(*trimmed, ec);
    if (ec) return trimmed;
    return absolute.lexically_normal().string();
}

}  // namespace

PendingSettings PendingSettings::of(const AppSettings& stored) {
    return {stored.obs_path.value_or(""),          stored.ffmpeg_path.value_or(""),
            stored.media_folder.value_or(""),      stored.use_media_library_for_recordings,
            stored.hf_api_token.value_or(""),      stored.ai_model_override.value_or(""),
            stored.image_service_credential.value_or(""), stored.mark_picture.value_or("")};
}

void PendingSettings::commit(AppSettings& stored) const {
    stored.obs_path = program_location(obs_path);
    stored.ffmpeg_path = program_location(ffmpeg_path);
    stored.media_folder = trimmed_or_absent(media_folder);
    stored.hf_api_token = trimmed_or_absent(hf_api_token);
    stored.ai_model_override = trimmed_or_absent(ai_model_override);
    stored.image_service_credential = trimmed_or_absent(image_service_credential);
    // Kept as typed: a picture that is not an absolute path to a file is refused when sent.
    stored.mark_picture = trimmed_or_absent(mark_picture);
    stored.use_media_library_for_recordings = use_media_library_for_recordings;
}

}  // namespace settings
