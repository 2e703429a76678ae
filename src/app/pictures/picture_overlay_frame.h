#pragma once
// The box editor over Build's Preview picture, one frame of it: the boxes of what Build works
// on follow Build's selection, a click beside every box or Escape drops the selection, and a box
// picked over Preview becomes Build's selection.
#include "app/ui/picture_overlay.h"

#include <functional>

namespace app::ui {

struct PictureOverlayCall {
    ScreenRect picture;         // the Preview picture on the screen
    std::optional<ScreenRect> tools;  // the line under it, for the box editor's tools
    bool click_taken = false;   // this frame's click went to something over the picture already
    Clock::time_point now{};
    OverlayRebuild rebuild;     // the boxes built again for a shot
    std::function<void(std::size_t row, std::size_t index)> select;  // as a click on a row's shot
    std::function<void()> clear_further;  // the shots selected beside the Build selection
};

void picture_editor_overlay(ShowModel& show, PipDesk& desk, PictureOverlayMemory& memory, PictureOverlayCall& call);

}  // namespace app::ui
