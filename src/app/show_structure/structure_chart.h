#pragma once
// The Show Structure window's chart: the show and its layout, its content, its layers side by side
// with what each has on Program and in Preview, the overlays under the people's layers, the two
// show scenes and the outputs, joined by arrows from top to bottom. A layer holding several shots
// opens to list them.
#include "app/show/show_structure.h"

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <string>

namespace app {

// The text cut to n characters, the last of them "…", when it is longer.
std::string elide_chars(const std::string& text, std::size_t n);

// The chart's size for this structure and opened layer (in the layers it shows).
ImVec2 structure_chart_size(const ShowStructure& structure, std::optional<std::size_t> marked_layer);

// A box with rounded corners, its title centred and an optional second line in the outline colour.
void structure_box(ImDrawList* list, ImVec2 min, ImVec2 size, ImU32 fill, ImU32 outline, const std::string& title,
                   const std::optional<std::string>& second);

// Paints the chart where the layout's cursor is and takes its space. A click on a layer with
// several shots sets `toggle` to that layer's index in the chart.
void structure_chart(const ShowStructure& structure, std::optional<std::size_t> marked_layer,
                     std::optional<std::size_t>& toggle);

}  // namespace app
