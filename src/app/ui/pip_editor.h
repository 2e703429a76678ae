#pragma once
// The PiP editor's bookkeeping around the box editor: opening a picture of the current boxes,
// the multi-selection requests, the live pushes and the release rule over the Preview monitor,
// and writing the boxes back into the shots ("✅ Apply All", or the release).
#include "app/ui/box_editor_model.h"
#include "app/show/show_model.h"
#include "app/status_line.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

struct GroupStagingState;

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

// What the PiP picture is opened on.
struct PictureOpen {
    std::optional<std::pair<std::size_t, std::size_t>> shot;  // the shot to open (row, index); none: the draft
    std::optional<ShotId> group;  // the layout group being built: pinned, else focused unless a plain shot is selected
    bool plain_build = true;      // Build mode, with no tour or one that runs on the current screens
    float canvas_w = 1920;
    float canvas_h = 1080;
};

// What Build opens its picture on for a shot (or the draft): the pinned group, else the focused
// one unless a shot of a plain row is selected.
PictureOpen picture_open_for(const ShowModel& show, const GroupStagingState& groups,
                             std::optional<std::pair<std::size_t, std::size_t>> shot, bool plain_build, float canvas_w,
                             float canvas_h);

// The boxes of the Build picture: the free boxes of the plain rows (the shot to open, the group's
// shots, else those staged in Preview), the person rows' boxes and their name bands, the shot to
// open when it has no box of its own, and the draft when nothing else is selected; with the
// topmost full-screen picture behind them and the full-screen words over it. Asks OBS once for
// each size it does not know yet. None when there is nothing to select (the caller keeps its
// picture then). Pictures are looked up by the App each frame (`pip_texture_keys`).
std::optional<PipPicture> build_picture_items(ShowModel& show, const PictureOpen& open);
// The old form: the shot at (row, index) with the selected group, in plain Build.
std::optional<PipPicture> build_picture_items(ShowModel& show, float canvas_w, float canvas_h, std::size_t row,
                                              std::size_t index);

// Where an item's picture comes from: its image file when it shows one, else its OBS input's still.
struct PictureKey {
    std::optional<std::string> image_path;
    std::optional<std::string> input;
};
PictureKey picture_key(const ShowModel& show, const std::optional<ShotId>& shot_id, const std::optional<std::string>& image);

// A shot's source file when its picture is an image file: an image (not a solid colour) or a
// lower third with a file.
std::optional<std::string> shot_image_file(const Shot& shot);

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
