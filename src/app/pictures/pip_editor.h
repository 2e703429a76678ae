#pragma once
// The PiP editor's bookkeeping around the box editor: opening a picture of the current boxes,
// the multi-selection requests, the live pushes and the release rule over the Preview monitor,
// and writing the boxes back into the shots ("✅ Apply All", or the release).
#include "app/pictures/box_editor_model.h"
#include "app/show/show_model.h"
#include "app/status_line.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class PipTabView : std::uint8_t { PortraitPlace = 0, PlaceCropMask = 1 };

// What the App keeps for the PiP tab and editor between frames.
struct PipDesk {
    std::optional<PipPicture> picture;
    PipTabView view = PipTabView::PortraitPlace;
    std::optional<Clock::time_point> last_live_push;
    std::vector<ShotId> multi;  // the shots whose boxes move together
};

// Each item's rect (four decimals), opacity (three), crop, mask shape and mask fit, the last
// value followed by ";", the others by ",".
std::string pip_items_key(const std::vector<PictureItem>& items);

// A picture of the boxes around a shot: one item per shot the selected layout group's parts
// hold on the shot's row and the others (in row order), else the shot alone; the shot's item is
// selected. None when the place names no shot.
std::optional<PipPicture> build_picture_items(const ShowModel& show, float canvas_w, float canvas_h,
                                              std::size_t row, std::size_t index);

// The box editor's requests for the multi-selection: the Build selection's own shot is never
// toggled.
void apply_multi_requests(PipDesk& desk, const ShowModel& show, const BoxEditorRequests& requests);

// Sizes OBS reported reach items that did not know theirs; an item of its own shape is fitted
// to its picture once.
void pip_upkeep(PipPicture& picture, const ShowModel& show);

// The pointer as the editor over Preview sees it in one frame.
struct PipPointer {
    bool down = false;
    bool pressed_inside = false;  // pressed this frame inside the picture or the editor's panel
};

// Over the Preview monitor, after the box editor ran: the dragged shot pushed at most every
// 100 ms while its geometry changes, and on release after a drag that changed the selected box
// every box written back (the picture stays open). Whether a commit happened.
bool pip_overlay_rules(PipDesk& desk, ShowModel& show, const PipPointer& pointer, Clock::time_point now);

// Writes every box back into its shot, layer or the draft and hands the changed shots on.
// Outside the overlay the picture closes; over it, it stays with its key renewed.
void commit_pip_picture(PipDesk& desk, ShowModel& show, bool overlay);

}  // namespace app
