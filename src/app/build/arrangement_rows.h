#pragma once
// The Look tab's rows for the boxes outlined together with the shown one: the "▣ n parts
// selected" header with its "✕", then the line-up, spacing, same-as-this, names and size rows.
// A click only answers the request; the caller carries it out after drawing.
#include "app/build/arrange_selection.h"

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <string>

namespace app::ui {

// `selected` counts the shown shot with the outlined ones; with `bands` the outlined are name
// bands, which share a look but are not arranged. Only the last click of a frame counts.
void arrangement_rows(std::size_t selected, std::optional<ArrangeAction>& request, bool bands = false);

// A part's coloured label with its hover text, then "✕", which makes the part alone again.
void part_label_row(const std::string& label, ImVec4 colour, const char* hover, std::optional<ArrangeAction>& request);

}  // namespace app::ui
