#pragma once
// What the App keeps for the picture editors between frames: the PiP picture and its view, the
// tall canvas's picked part, the open Properties tab, and which of the two the side panel shows.
#include "app/pictures/pip_editor.h"
#include "app/pictures/properties_tabs.h"
#include "app/ui/pip_tab.h"

namespace app {

struct PictureEditors {
    enum class Tab : std::uint8_t { Properties, PiP };
    Tab tab = Tab::Properties;
    PipDesk pip;
    ui::PortraitDesk portrait;
    PropertiesChoice properties;
    bool tall_monitor_open = false;  // the 9:16 monitor (none in this build yet)
};

}  // namespace app
