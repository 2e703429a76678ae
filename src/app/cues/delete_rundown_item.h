#pragma once
// The item a rundown's menu offers for deleting it with its cues. The deletion is the caller's.
#include "app/show/rundown.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app::ui {

// "Delete "{name}" and its {n} cues": n counts the cues of the rundown at `index` (0 past the list).
std::string delete_rundown_label(const std::vector<Rundown>& rundowns, std::size_t index, std::string_view name);
// Draws the item; a click sets `requested` and closes the menu it sits in.
void delete_rundown_item(const std::vector<Rundown>& rundowns, std::size_t index, std::string_view name,
                         bool& requested);

}  // namespace app::ui
