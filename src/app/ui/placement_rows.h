#pragma once
// The rows of the placement editor: the kind row ("Place:" and its list) and the size row (a
// corner box's size steps and gaps, a custom box's size steps, and the Content editor button),
// and the two-column labelled row of the Properties panels.
#include "show_records/geometry.h"

#include <functional>
#include <string>
#include <string_view>

namespace app::ui {

// "Fullscreen", "Corner PiP", "Bottom Banner" or "Custom".
std::string_view placement_kind_name(const show::Placement& placement);

// The kind list: the four kinds by name; a chosen kind replaces the placement with that kind,
// a Custom one taking the box the placement had.
void placement_kind_list(show::Placement& placement);

// "Place:" and the kind list under "{prefix}_kind"; `extra` adds widgets at the end of the row.
void placement_kind_row(const std::string& prefix, show::Placement& placement,
                        const std::function<void()>& extra = {});

// The size row; answers whether "📐 Content editor" was clicked.
bool placement_size_row(show::Placement& placement, bool content_button);

// The kind row, then the size row for a Corner or Custom placement or when the button is wanted.
bool placement_editor_rows(const std::string& prefix, show::Placement& placement, bool content_button);

// A corner size snapped to the nearest 0.05 (halves away from zero); a size that is not a number
// counts as 0.1.
float snapped_corner_size(float size_pct);

// A labelled row across the available width: the control min(control_width, 0.6·W) wide at the
// right, the label in the rest; both 26 points tall.
void labelled_control_row(const std::string& label, float control_width, const std::function<void()>& control);

}  // namespace app::ui
