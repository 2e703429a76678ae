#pragma once
// A two-column grid of facts ("Kind", "Resolution", …): the names' column at least 72 points
// wide, 8 points between the columns and 3 between the rows, the values as long as they are.
#include <functional>

namespace app::ui {

// Draws `rows` inside the grid; each row fills its two cells.
void details_grid(const char* id, const std::function<void()>& rows);

}  // namespace app::ui
