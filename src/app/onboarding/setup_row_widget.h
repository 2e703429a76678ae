#pragma once
// The set-up card's row: a 22-point icon cell, then the name in strong text over the detail in
// the small style, coloured for warnings and failures; its buttons go under it, indented to the
// text.
#include "app/ui/setup_rows.h"

#include <optional>
#include <string>

namespace app {

void setup_row(SetupRowKind kind, const std::string& name, const std::string& detail);
// The row with its buttons; the label of the button clicked this frame, if any.
std::optional<std::string> setup_row_with_buttons(const SetupRow& row);

}  // namespace app
