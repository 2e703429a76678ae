#pragma once
// The eight values the Settings window edits without storing them at once: they reach the
// settings only through "Save", and "Cancel" or closing the window throws them away.
#include "settings/app_settings.h"

#include <string>

namespace settings {

struct PendingSettings {
    std::string obs_path;
    std::string ffmpeg_path;
    std::string media_folder;
    bool use_media_library_for_recordings = false;
    std::string hf_api_token;
    std::string ai_model_override;
    std::string image_service_credential;
    std::string mark_picture;
    bool operator==(const PendingSettings&) const = default;

    // A copy of the stored values (an absent one as the empty text).
    static PendingSettings of(const AppSettings& stored);
    // Stores the values: each text trimmed, and absent when nothing is left of it; the two
    // program locations made absolute.
    void commit(AppSettings& stored) const;
    // Back to the stored values ("Cancel").
    void reset(const AppSettings& stored) { *this = of(stored); }
};

}  // namespace settings
