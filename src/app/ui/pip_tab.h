#pragma once
// The PiP tab: the view row (the tall picture's places, or the selected shot's place, crop and
// mask), the portrait place view with its parts row and canvas, and the PiP editor around the
// box editor with its Apply All and Cancel bar. Over the Preview monitor the PiP editor runs
// alone in the rectangle it is given.
#include "app/ui/pip_editor.h"
#include "app/ui/tall_parts.h"
#include "app/ui/box_editor.h"
#include "app/ui/portrait_editor.h"

#include <optional>
#include <vector>

namespace app::ui {

// What the App keeps for the tall canvas of the tab.
struct PortraitDesk {
    std::optional<PickedPart> picked;
    PointerHold hold;
};

struct PipTabInputs {
    float canvas_w = 1920;
    float canvas_h = 1080;
    bool tall_monitor_open = false;
    std::vector<PictureTile> tiles;  // the picture of the group being edited, in the tall frame
    bool phone_areas = false;
    std::optional<void*> live_portrait;
    show::Rgb background{0, 0, 0};
};

struct PipTabResult {
    bool leave_for_library = false;  // Apply All or Cancel ended the picture
    bool settings_changed = false;   // the parts panel changed a setting (to be saved at once)
    PortraitEdit portrait_edit;      // for the App to apply to the parts and shots
    bool open_picture = false;       // the selected shot's own place, crop and mask asked for
    std::optional<std::pair<std::size_t, std::size_t>> banner;  // "🏷 Banner": that band shot's style editor
    std::vector<ScreenRect> drawn_boxes;  // over Preview: each box as this frame drew it
};

// The PiP editor: in the tab (no overlay) or over the Preview monitor; an overlay with nothing
// under it (the Look tab's strip) draws the shots' pictures too.
PipTabResult pip_editor_panel(PipDesk& desk, ShowModel& show, const std::optional<ScreenRect>& overlay,
                              Clock::time_point now, bool nothing_behind = false);
void pip_tab(PipDesk& desk, PortraitDesk& portrait, ShowModel& show, const PipTabInputs& inputs,
             Clock::time_point now, PipTabResult& result);

}  // namespace app::ui
