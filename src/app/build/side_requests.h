#pragma once
// What the operator asked of Build's side panel in one frame. The panel only fills these while it
// draws; the frame carries them out right after the side areas (BuildDesk::carry_out_side), in a
// fixed order, so a half-drawn panel never changes the show. An empty field asks nothing.
#include "app/build/arrange_selection.h"
#include "app/ui/edit_commits.h"
#include "app/build/rows_requests.h"
#include "app/show/show_model.h"

#include <array>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app {

// The draft shot (none), or the shot at a place.
using DraftOrShot = std::optional<RowShot>;

namespace mic_action {
struct Check { ShotId shot; };
struct Measure { ShotId shot; };  // the shot's level measurement
struct Mono { std::string input; ShotId shot; bool on = false; };
}  // namespace mic_action
using MicrophoneAction = std::variant<mic_action::Check, mic_action::Measure, mic_action::Mono>;

// An event for a shot's web page (a scrolling text's "play", "pause", "top", …).
struct BrowserEvent {
    ShotId shot;
    std::string name;
    std::optional<nlohmann::json> data;
};

// A slide show's timer: started again from its first slide, or ended.
struct SlideShowStep {
    ShotId shot;
    bool restart = false;
};

// What only the App can do for the side panel's requests; BuildDesk::carry_out_side calls them
// in their place in the order. An empty one leaves its request undone (korvane-dev's scenarios).
struct SideAppSteps {
    std::function<void(const MicrophoneAction&)> measure_level;
    std::function<void(const BrowserEvent&)> browser_event;
    std::function<void(RowShot, float)> shot_volume;
    std::function<void(const DraftOrShot&)> trim_header;
    std::function<void(const std::filesystem::path&)> media_details;
    std::function<void(const DraftOrShot&)> trim_previews;
    std::function<void(const SlideShowStep&)> slide_show_step;
    std::function<void(const DraftOrShot&)> slides_tab_target;
    std::function<void(const DraftOrShot&)> words_for_title;
    // The Build picture opened on a shot, or (none) on the draft or the group being built.
    std::function<void(const std::optional<RowShot>&)> picture_items;
    std::function<void()> picture_items_none;  // the open picture rebuilt where it is shown
};

struct SidePanelRequests {
    // The draft and the side panel's own controls, in the order they are carried out.
    bool commit_draft = false;
    bool drop_draft = false;
    std::optional<std::size_t> new_shot_on_row;  // "▦ Layout group…": the layout chooser for this row
    std::optional<show::SourceType> kind_chosen;
    std::optional<std::uint8_t> device_list_refresh;  // 0 nothing, 1 microphones, 2 sound outputs
    bool microphones_refresh_a = false;
    bool microphones_refresh_b = false;
    std::optional<RowShot> camera_mic_remember;
    std::optional<std::pair<RowShot, NamedDevice>> camera_pick;  // another camera for a shot
    std::optional<DraftOrShot> copy_into_media_folder;
    bool open_live_audio_sources = false;
    std::optional<std::pair<RowShot, float>> shot_volume;  // a strip's fader: the linear gain
    std::optional<MicrophoneAction> microphone_action;
    std::optional<DraftOrShot> words_for_title;  // the title whose words the Text tab edits
    std::vector<BrowserEvent> browser_events;
    std::optional<ShotId> portrait_reset;
    std::optional<RowShot> scroll_page;
    std::optional<std::pair<RowShot, bool>> picture_or_colour;  // the wanted solid-colour flag
    // The Trim tab: its header first, so the previews opened after it keep a header of their own
    // target; then the previews, on the whole clip.
    bool trim_header_draft = false;
    std::optional<RowShot> trim_header_shot;
    // A video or sound file whose details are shown before any measuring pass reached it.
    std::optional<std::filesystem::path> media_details;
    bool trim_previews_draft = false;
    std::optional<RowShot> trim_previews_shot;
    // "📐 Set position…" on a draft: the Build picture opened on it, a full-screen draft given a
    // corner box to start from. Without it, a picture asked for a shot opens on that shot.
    bool picture_items_draft = false;
    std::optional<RowShot> picture_items;     // the Build picture opened on a shot, in the PiP tab
    bool picture_items_none = false;          // the open picture rebuilt on what is built now
    std::optional<SlideShowStep> slide_show_step;
    std::optional<DraftOrShot> slides_tab_target;  // the slide show the Slides tab edits
    // A title's backing look chosen in its Properties, and a picture chosen for that backing.
    std::optional<std::pair<RowShot, show::BannerLook>> title_backing;
    std::optional<std::pair<RowShot, std::string>> title_backing_picture;

    // The selection tool pressed for the boxes outlined together.
    std::optional<ArrangeAction> selection_tool;

    // The shot edits, after the selection tools.
    struct EditCommit {
        std::size_t row = 0, shot = 0;
        bool live = true;
        bool push_staging = false;
    };
    std::optional<EditCommit> edit_commit;
    // The committed edit of a name band, whose change of look goes to the bands outlined with it.
    std::optional<ShotEditPair> band_look;
    std::optional<std::string> open_properties;  // an OBS input
    bool window_probe = false;
    bool display_list = false;
    struct CaptureModeChange {
        std::size_t row = 0, shot = 0;
        show::CaptureMode mode = show::CaptureMode::Display;
    };
    std::optional<CaptureModeChange> capture_mode;
    // A camera shot's paired microphone, changed in place: what it was, to undo a refused change.
    struct MicChange {
        std::size_t row = 0, shot = 0;
        std::optional<std::string> before;
        std::string before_name;
    };
    std::optional<MicChange> camera_mic;
    // The Preview scene's zoom of a capture shot, and the point it centres on.
    struct CaptureZoom {
        ShotId shot;
        float zoom = 1.0f;
        std::array<float, 2> centre{0.5f, 0.5f};
    };
    std::optional<CaptureZoom> capture_zoom;
    std::optional<bool> show_all_windows;  // the system's own windows offered in the window list
    std::optional<std::string> capture_target_text;
    std::optional<RowShot> update_both_sides;
    std::optional<std::string> open_filters;  // an OBS input
    std::optional<std::string> reload_page;   // a web page input
    bool device_lists_wanted = false;
    std::optional<RowShot> remove_shot;
};

}  // namespace app
