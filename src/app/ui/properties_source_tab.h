#pragma once
// The Source tab of a shot's Properties: where the shot's content comes from (its file, its
// camera or NDI feed, its display or window, its words, its page) and the rows that change it.
// It edits the shot in place where a field is all that changes; anything that needs OBS, a dialog
// or the show goes to its requests, which the caller carries out after drawing.
#include "app/show/show_model.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

struct SourceTabFacts {
    bool on_program = false;
    bool in_preview = false;
    bool cue_parts_mode = false;
    bool privacy = false;
    bool media_folder_set = false;                           // a media library folder is set
    std::optional<std::filesystem::path> show_media_folder;  // the open show's media folder
    // The feeds OBS listed (name, id); none until the list arrived.
    const std::optional<std::vector<NamedDevice>>* cameras = nullptr;
    const std::optional<std::vector<NamedDevice>>* ndi_sources = nullptr;
    // The capture choices for the shot's mode (name, OBS's value), or the reason there are none;
    // none until the list arrived.
    std::optional<std::vector<std::pair<std::string, nlohmann::json>>> capture_choices;
    std::string capture_error;
};

struct SourceTabRequests {
    bool change_file = false;      // "📂 Change File…": the open-file dialog for this shot
    bool add_to_library = false;   // "📥"
    bool fetch_devices = false;    // the camera and NDI lists, again
    std::optional<NamedDevice> camera_pick;
    std::optional<show::ImageMode> image_mode;  // the picture-or-colour switch, also to the same mode
    bool edit_text = false;
    bool banner_editor = false;
    std::optional<show::CaptureMode> capture_kind;
    bool fetch_captures = false;   // the window or display list of the shot's mode
    bool reapply_capture = false;  // its target, zoom or pan changed
    unsigned words_field = 0;      // the lower third's words field, as ImGui knows it
};

// Whether the file lies inside the folder, compared part by part.
bool file_in_folder(const std::filesystem::path& file, const std::filesystem::path& folder);
// The first line of a title's words without its line end, cut to 40 characters (not bytes).
std::string words_preview(const std::string& words);

void properties_source_tab(Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests);

}  // namespace app::ui
