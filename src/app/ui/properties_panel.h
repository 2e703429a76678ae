#pragma once
// Shot Properties: the header row, the shared-groups notice, the row of five tabs and the open
// tab's content. The tab bodies are drawn by the functions the caller gives; a tab without one
// says so.
#include "app/show/camera_cue_uses.h"
#include "app/ui/properties_tabs.h"
#include "show_records/live/layers.h"
#include "app/show/show_model.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace app::ui {

// What Properties reads besides the shot, and the requests it fills.
struct PropertiesFacts {
    std::vector<std::string> sharing_groups;  // the layout groups whose parts hold the shot
    bool pinned_group_holds_it = false;
    bool private_obs_mode = true;
    // For a box that waits for a camera or a guest: the cameras OBS listed (none until the list
    // arrived) and the guests admitted to the show (name, stream id).
    const std::optional<std::vector<NamedDevice>>* cameras = nullptr;
    std::map<std::string, DeviceCueUse> camera_uses;  // the cues holding each camera, this shot left out
    std::vector<std::pair<std::string, std::string>> admitted_guests;
};

struct PropertiesRequests {
    bool own_copy = false;
    std::optional<NamedDevice> placeholder_camera;   // the camera chosen for a waiting box
    std::optional<std::string> placeholder_guest;    // the guest (stream id) put into a waiting box
    bool camera_list_wanted = false;                 // the camera combo was clicked
};

// The rows of a box that waits for a camera or a guest: the picker that fills it.
void placeholder_rows(const Shot& shot, const PropertiesFacts& facts, PropertiesRequests& requests);

// The bodies of the five tabs, each drawn when its tab is open; an empty one is a stand-in.
struct PropertiesBodies {
    std::function<void(Shot&)> source, look, play, audio, output;
    std::function<void()> header_control;  // the part content control of the header
};

void shot_properties_panel(PropertiesChoice& choice, Shot& shot, const PropertiesFacts& facts,
                           PropertiesRequests& requests, const PropertiesBodies& bodies = {});
// The five tab buttons in the room left on the line (see tab_places); a click on a tab that
// applies opens it.
void properties_tab_row(const Shot& shot, PropertiesTab& open, bool private_obs_mode = true);
// The five tabs' places in the room left on the line, from their labels' widths.
std::array<TabPlace, 5> section_tab_places();
// Before the tab at `index`: on the line of the one before, unless it starts a line.
void before_section_tab(std::size_t index, const std::array<TabPlace, 5>& places);
// One section tab, 26 points high with a 1-point outline, filled while open; answers a click,
// which the caller takes only when the tab applies.
bool section_tab_button(const std::string& label, const char* id, bool applies, bool is_open, const std::string& hover,
                        float width);
void shared_groups_notice(const std::vector<std::string>& names, bool pinned_group_holds_it, bool& own_copy);

}  // namespace app::ui
