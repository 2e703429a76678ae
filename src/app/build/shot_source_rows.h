#pragma once
// The Source tab of a shot in Build's Properties: what the shot takes its picture or sound from
// and the switches that rebuild it in OBS (display or window capture, picture or colour), its
// microphone, a copy of its file into the media folder and OBS's own dialogs. It edits only the
// capture target in place; everything else goes to the frame's side panel requests.
#include "app/build/side_requests.h"
#include "app/ui/source_chooser.h"

#include <array>
#include <string>

namespace app::ui {

struct ShotSourceFacts {
    std::size_t row = 0, index = 0;  // the shot's place
    bool on_program = false;            // its row's Program staging holds it
    // The capture picker: the list of the shot's capture mode as OBS last gave it, and whether
    // OBS was asked and has not answered.
    CaptureListState capture_list = CaptureListState::Loading;
    std::string capture_failure;
    std::vector<std::pair<std::string, nlohmann::json>> capture_items;
    bool list_pending = false;
    std::optional<std::string> capture_target_text;
    // A window list may hold the system's own windows, offered only when asked for.
    bool show_all_windows = false;
    bool windows_listed = false;  // the window list has at least one choice
    // The applications of the window list, and the panel's filter on them, which the
    // "Application:" row sets (none: all of them).
    std::vector<std::string> capture_apps;
    std::optional<std::string>* capture_app = nullptr;
    // The zoom of the Preview scene's picture of the shot, and its centre.
    float zoom = 1.0f;
    std::array<float, 2> zoom_centre{0.5f, 0.5f};
};

// "Zoom:" on the capture's zoom factor (1 shows the whole window); then, zoomed in, the centre
// of the view. Answers whether either changed; values that are not finite are dropped.
bool capture_zoom_rows(float& zoom, std::array<float, 2>& centre);

void shot_source_rows(Shot& shot, const ShotSourceFacts& facts, SidePanelRequests& requests);

}  // namespace app::ui
