#pragma once
// Making a clicked row's shot the Build selection, from the PiP tab's tall picture: the shot the
// row has staged, or the one the Build's group gives the row, staged into Preview when needed.
#include "app/app_state.h"
#include "show_records/source_kinds.h"

#include <cstddef>

class BuildDesk;

namespace app {

// The side tab a newly selected kind of shot opens (a screen capture keeps the current one).
SideTab side_tab_for_kind(show::SourceType kind, SideTab current);
void select_staged_shot_in_row(BuildDesk& build, std::size_t row);
// `box` is the place a pending Library pick goes instead.
void select_shot_in_row(BuildDesk& build, std::size_t row, std::size_t box = 0);

}  // namespace app
