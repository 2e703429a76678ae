#pragma once
// Which side tab a shot newly selected in Build turns to.
#include "app/app_state.h"
#include "show_records/source_kinds.h"

namespace app {

// Where the side tab stands when a shot's kind asks for one.
struct SideTabPlace {
    SideTab current = SideTab::Library;
    AppMode mode = AppMode::Build;
    bool guests_tab = false;  // the Guests tab is offered: in Show, or on a tour's own screens
};
// The side tab a newly selected kind of shot opens: Feeds for cameras and NDI, Guests for a web
// page where that tab is offered, the Library for the rest; a screen capture keeps the current
// tab, and a title or scrolling words keeps Show's Live guest looks.
SideTab side_tab_for_kind(show::SourceType kind, const SideTabPlace& place);
// Whether a shot of the same kind as the one before turns the tab at all: only when the tab
// doesn't match whether it is a camera (Feeds for a camera, anything else for the rest).
bool same_kind_turns_tab(show::SourceType kind, SideTab current);

}  // namespace app
