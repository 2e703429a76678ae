#pragma once
// The Source tab of a shot's Properties: where the shot's content comes from (its file, its
// camera or NDI feed, its words, its page) and the rows that change it; a screen capture's rows,
// the picture-or-colour switch and the microphone rows are shot_source_rows'.
// It edits the shot in place where a field is all that changes; anything that needs OBS, a dialog
// or the show goes to its requests, which the caller carries out after drawing.
#include "app/show/camera_cue_uses.h"
#include "app/ui/banner_editors.h"
#include "app/ui/ptz_chip.h"
#include "app/show/scroll_words.h"
#include "app/show/show_model.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

struct SourceTabFacts {
    // The show's named slideshows, one per name, which a slideshow shot may take as its list.
    std::vector<show::SlideShow> named_slideshows;
    bool on_program = false;
    bool in_preview = false;
    bool cue_parts_mode = false;
    bool privacy = false;
    bool media_folder_set = false;                           // a media library folder is set
    std::optional<std::filesystem::path> show_media_folder;  // the open show's media folder
    // The feeds OBS listed (name, id); none until the list arrived.
    const std::optional<std::vector<NamedDevice>>* cameras = nullptr;
    const std::optional<std::vector<NamedDevice>>* ndi_sources = nullptr;
    std::map<std::string, DeviceCueUse> camera_uses;  // the cues holding each camera, this shot left out
    std::optional<PtzChip> ptz_chip;                   // a USB camera's, beside its feed
    bool slides_running = false;  // the slide show runs in Preview
    bool no_browser_source = false;  // OBS said it has no browser source: scrolling words can't show
    float canvas_width = 1920;                   // the OBS canvas a title's line width is a share of
    bool banner_editor_open = false;             // a lower third's backing and font rows are shown
    std::vector<BannerPictureEntry> banner_pictures;  // the Library's banner-shaped pictures
    // A title's backing, when it has one: its look and its picture file.
    std::optional<show::BannerLook> title_backing;
    std::string title_backing_picture;
};

struct SourceTabRequests {
    bool change_file = false;      // "📂 Change File…": the open-file dialog for this shot
    bool add_to_library = false;   // "📥"
    bool fetch_devices = false;    // the camera and NDI lists, again
    std::optional<NamedDevice> camera_pick;
    std::optional<AnchorRect> ptz_status;  // where the PTZ chip was drawn
    bool edit_text = false;
    bool edit_slides = false;  // "🖼 Edit slides…": the Slides tab on this slideshow
    bool banner_editor = false;
    unsigned words_field = 0;      // the lower third's words field, as ImGui knows it
    std::optional<bool> run_in_preview;    // start (true) or stop a slide show's run in Preview
    std::vector<ScrollCommand> scroll_commands;  // for the scrolling words' page in OBS, in order
    bool scroll_changed = false;                 // speed or loop: the page is made again
    std::optional<std::string> banner_picture;  // a picture chosen for the banner's backing
    bool tall_words_on = false;            // the 9:16 words were given a size of their own
    // A title's backing: the look chosen (none as its background: no backing shown), and a
    // picture chosen for it.
    std::optional<show::BannerLook> title_backing;
    std::optional<std::string> title_backing_picture;
};

// Whether the file lies inside the folder, compared part by part.
bool file_in_folder(const std::filesystem::path& file, const std::filesystem::path& folder);
// "📥" (widget `id`) beside a shot's file, available while the file is outside the show's Media
// Library; such a file gets the note that it is not in the Library and how to copy it in. True
// when clicked.
bool add_to_library_button(const std::string& id, const std::string& file,
                           const std::optional<std::filesystem::path>& show_media_folder, bool media_folder_set);
// The first line of a title's words without its line end, cut to 40 characters (not bytes).
std::string words_preview(const std::string& words);
// "Text:" and the text, weak, or "(empty)" when there is none.
void text_preview_row(const std::string& text);

void properties_source_tab(Shot& shot, const SourceTabFacts& facts, SourceTabRequests& requests);

}  // namespace app::ui
