#pragma once
// The source chooser of a draft shot: its kind, then its source and first settings on the five
// tabs Properties has (Source, Look, Play, Audio, Output). It edits the draft in place and never
// talks to OBS: what needs OBS or the show goes to its reports, which the draft body carries out.
#include "app/show/show_model.h"
#include "app/ui/kind_picker.h"
#include "app/ui/mask_controls.h"

#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app::ui {

// The tabs by number: 0 Source, 1 Look, 2 Play, 3 Audio, 4 Output.
enum class ChooserTab : std::uint8_t { Source = 0, Look = 1, Play = 2, Audio = 3, Output = 4 };

// What the draft body keeps for the chooser across frames.
struct SourceChooserState {
    ChooserTab tab = ChooserTab::Source;
    std::optional<std::size_t> tab_row;  // the row the tab was last set for
    bool capture_chosen = false;         // a display or window was chosen through OBS's own dialog
    std::optional<std::string> capture_app;  // "Application:": the windows of this one only
};

enum class CaptureListState : std::uint8_t { Loading, Ready, Failed };

struct SourceChooserInputs {
    std::string layer_name;            // empty when the draft's row no longer exists
    bool audio_row = false;            // the draft's row is the show's audio row (files only)
    bool whole_layout = false;         // the row may take a whole layout instead of a shot
    bool has_mic_kind = true;          // this OBS offers a microphone input kind
    bool has_system_audio_kind = true; // and a system-audio capture kind
    bool layer_auto_advances = false;
    std::optional<show::Placement> layer_default_placement;
    bool private_obs_mode = true;
    OfferedKindGroups offered_kinds;   // what this OBS can make
    bool privacy = false;
    bool window_list_present = false;
    bool display_list_present = false;
    CaptureListState capture_list = CaptureListState::Loading;
    std::string capture_failure;
    std::vector<std::pair<std::string, nlohmann::json>> capture_items;  // name, OBS's value
    bool portrait_show = false;        // the show's picture is 9:16
    std::optional<std::string> camera_in_row;  // the name of the row's shot of a Camera draft's camera
    std::optional<CropContext> crop_context;   // the draft's source size, once OBS has reported it
    std::vector<std::string> capture_apps;  // the applications of the window list
    bool show_all_windows = false;          // the system's own windows are listed too
    bool media_folder_set = false;     // Settings names a media library folder
    std::optional<std::filesystem::path> show_media_folder;  // this show's own folder in it
    // OBS's list of the devices of the Audio draft's kind (microphones or system sound); none
    // while it has not arrived.
    const std::optional<std::vector<NamedDevice>>* audio_devices = nullptr;
    // A Title's or Scrolling Text's words editor, while it is open on the draft: drawn in the
    // strip the chooser keeps for it in place of the preview and "🅰 Edit text…".
    std::function<void()> words_editor;
    // A Slide Show's named slide shows, for its "Slideshow:" list.
    std::vector<show::SlideShow> named_slideshows;
};

struct SourceChooserReports {
    std::optional<std::size_t> whole_layout;  // the row
    std::optional<show::SourceType> kind_chosen;
    std::optional<show::AudioCaptureMode> audio_source_changed;
    bool window_list_wanted = false;
    bool display_list_wanted = false;
    bool open_obs_dialog = false;
    bool edit_text = false;
    // The strip the open words editor took, as the screen has it (its top left, its bottom right).
    std::optional<std::pair<ImVec2, ImVec2>> text_area;
    bool edit_slides = false;  // "🖼 Edit slides…": the Slides tab on the draft
    bool set_position = false;
    bool placement_changed = false;
    bool browse = false;  // "📂 Browse…": open the system's open-file dialog for the draft's file
    bool add_to_library = false;  // "📥": copy the draft's file into the show's Media Library
    bool show_all_toggle = false;  // "👁 Show all": list the system's own windows, or no longer
    // The device list of this kind is missing (asked once), or "🔄" asked for it again.
    std::optional<show::AudioCaptureMode> device_list_wanted;
    std::optional<show::AudioCaptureMode> device_list_refresh;
};

// The tab a new draft of the kind opens on: Look for Video and Image, Audio for Audio, else Source.
ChooserTab default_chooser_tab(show::SourceType kind);
// Whether the draft has its content (a file, a device, a chosen capture, a colour, text).
bool draft_has_content(const Shot& draft, bool capture_chosen);
// The tab shown: Source without content; a tab that does not fit the kind gives way.
ChooserTab fitting_chooser_tab(show::SourceType kind, bool has_content, ChooserTab tab);

void source_chooser(SourceChooserState& state, ShotDraft& draft, const SourceChooserInputs& inputs,
                    SourceChooserReports& reports);

// "Application:" and its list, "All" first and then each application of the window list; a
// choice sets the filter, "All" clears it.
void app_filter_row(const char* id, const std::vector<std::string>& apps, std::optional<std::string>* filter);

}  // namespace app::ui
