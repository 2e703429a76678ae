#pragma once
// The tidy-ups applying a show makes after its shots are live: layout groups that held one shot
// between them get copies of their own, and cameras or guest pages that show the same thing
// share one OBS input.
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "show_records/live/shot_id.h"
#include "obs/ui_event.h"
#include "show_records/layout_shot.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// A shot that parts of several layout groups hold, and the later groups (by index) that hold it.
struct SharedGroupShot {
    ShotId shot;
    std::vector<std::size_t> later_groups;
};

// Whether a copy of the shot can stand in for it: media, titles and pictures, not live inputs.
bool copyable_kind(const Shot& shot);

// The copyable shots held by more than one group, in the order groups first hold them.
std::vector<SharedGroupShot> shots_shared_by_groups(const std::vector<Layer>& layers,
                                                     const std::vector<LayoutGroup>& groups);

// Whether every group came out of the file as it was stored: the same number of parts, and each
// part's shot and name band filled exactly where the stored part filled them. A stored part that
// named no shot on opening leaves its group short, and then a shot might look unused (or unshared)
// that the file meant the group to hold, so the clean-ups are left alone.
bool groups_match_stored(const std::vector<LayoutGroup>& groups, const std::vector<show::LayoutShotSpec>& stored);

// In one group, every part slot holding `from` holds `to` instead.
void repoint_group(LayoutGroup& group, const ShotId& from, const ShotId& to);

// Cameras with the same device, and guest pages with the same solo link: the first owns the OBS
// input, the later ones take its input names and shared settings; all of them carry the mark.
void link_shared_inputs(std::vector<Layer>& layers);

// Camera shots of a device whose OBS input the App already keeps take that input's name, so
// the device isn't opened twice. Answers how many shots changed their input.
std::size_t adopt_camera_inputs(std::vector<Layer>& layers, const std::vector<obs::ui_event::CameraInput>& inputs);

// Whether the two above could change anything in these rows: most shows share no input and
// keep no camera's, and their rows are then left alone rather than copied for nothing.
bool inputs_to_link(const std::vector<Layer>& layers);

}  // namespace app
