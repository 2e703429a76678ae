#pragma once
// The Picture tab's state on its desk: the picture staged for it, the shot it is meant for, and
// the composer whose answers the frame hands back on the main thread.
#include "app/ui/picture_composer.h"
#include "app/ui/picture_prepare.h"
#include "app/show/show_model.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace app {

struct StagedPicture {
    PrepareState state;
    std::string display_name;
    // The "Name:" row's text, a name typed there waiting to be applied, and Escape's cancel.
    std::string name_buffer;
    std::optional<std::pair<std::string, std::string>> queued_rename;  // path, text as typed
    bool name_cancelled = false;
};

struct PictureWork {
    FileTarget target;
    std::optional<StagedPicture> staged;
    ThreadPictureComposer composer;
};

// The shot the tab works for (the draft's, or the one at row and index); none when it is gone.
const Shot* picture_target_shot(const ShowModel& show, const FileTarget& target);
// Edits the target's shot: the draft in place, a shot of the show through the model's
// operations. Gives the shot as it now is; none (and no edit) when the target is gone.
const Shot* edit_picture_target(ShowModel& show, const FileTarget& target, const std::function<void(Shot&)>& edit);

// The width and height in canvas pixels of the target's box: its placement anchored in the
// canvas (a lower-third draft takes its row's default placement); 1920 × 1080 without a
// target, a canvas or a box.
std::pair<std::uint32_t, std::uint32_t> picture_target_box(const ShowModel& show, const FileTarget& target);

// Whether the target takes a prepared picture file (an image, a lower third, or no target)
// rather than OBS's own crop of a moving picture.
bool picture_target_takes_file(const ShowModel& show, const FileTarget& target);

}  // namespace app
