#pragma once
// The Look, Play, Audio and Output tabs of the selected shot's Properties, with what they read
// of the window and their requests carried out after each tab drew.
#include "app/build/build_desk.h"
#include "app/build/properties_tab_bodies.h"
#include "app/ui/properties_panel.h"

namespace app {

ui::TabFacts properties_tab_facts(BuildDesk& build, const Shot& shot);
// Fills the four bodies; a Look body already given is drawn under the tab's own rows.
void properties_tab_bodies(BuildDesk& build, ui::PropertiesBodies& bodies);

}  // namespace app
