#pragma once
// What the App keeps for the picture editors between frames: the PiP picture and its view, the
// tall canvas's picked part, the open Properties tab, and which of the two the side panel shows.
#include "app/ui/edit_commits.h"
#include "app/ui/preview_shape_toggle.h"
#include "app/ui/picture_overlay.h"
#include "app/ui/pip_editor.h"
#include "app/ui/properties_tabs.h"
#include "app/ui/pip_tab.h"

namespace app {

struct PictureEditors {
    enum class Tab : std::uint8_t { Properties, PiP };
    Tab tab = Tab::Properties;
    PipDesk pip;
    PictureOverlayMemory overlay;  // the box editor over Preview, in step with Build's selection
    ui::PortraitDesk portrait;
    PropertiesChoice properties;
    bool tall_monitor_open = false;  // the 9:16 monitor
    PointerHold monitor_portrait_hold;  // the editor drawn over the 9:16 monitor's Preview picture
    // Which pictures Build's Preview shows on a wide canvas; both again each time Build opens.
    PreviewShape preview_shape = PreviewShape::Both;
    float box_strip_height = 240;    // the box editor's strip under the Look tab
    // Properties outside Build: the edits of the shown shot, committed by the same rule.
    EditCommitState commits;
    std::optional<ShotId> commits_for;
};

}  // namespace app
