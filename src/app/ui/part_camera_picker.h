#pragma once
// The camera list inside a part's camera menus: the part's own camera ticked, a camera another
// place of the same cue shows held back, a camera other cues share named with their numbers.
#include "app/show/camera_cue_uses.h"
#include "app/show/show_model.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CameraPickEntry {
    NamedDevice camera;
    std::string label;
    std::string hover;  // empty: none
    bool enabled = true;
};

// What the list says instead of entries ("Asking OBS…", "No camera on this computer"), or none
// when it has cameras to show.
std::optional<std::string> camera_picker_note(const std::optional<std::vector<NamedDevice>>& cameras);
std::vector<CameraPickEntry> camera_pick_entries(const std::vector<NamedDevice>& cameras,
                                                 const std::map<std::string, DeviceCueUse>& uses,
                                                 const std::optional<std::string>& current);

// Draws the list inside an open menu or drop-down; answers the camera clicked, and closes the
// menu then.
std::optional<NamedDevice> part_camera_picker(const std::optional<std::vector<NamedDevice>>& cameras,
                                              const std::map<std::string, DeviceCueUse>& uses,
                                              const std::optional<std::string>& current);

// A drop-down showing `shown` whose list is the picker. `clicked` reports a click on it (the
// callers ask OBS for the list again then). The recorder picks an entry by typing its position;
// a held-back entry stays unpicked.
std::optional<NamedDevice> camera_chooser_combo(const std::string& id, const std::string& shown, float width,
                                                const char* hover,
                                                const std::optional<std::vector<NamedDevice>>& cameras,
                                                const std::map<std::string, DeviceCueUse>& uses,
                                                const std::optional<std::string>& current, bool& clicked);

}  // namespace app
