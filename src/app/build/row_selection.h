#pragma once
// Which side tab a shot newly selected in Build turns to.
#include "app/app_state.h"
#include "show_records/source_kinds.h"

namespace app {

// The side tab a newly selected kind of shot opens (a screen capture keeps the current one).
SideTab side_tab_for_kind(show::SourceType kind, SideTab current);

}  // namespace app
