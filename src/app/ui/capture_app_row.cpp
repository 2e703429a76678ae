/*
 * Draws the application filter row and turns a picked row into a filter value.
 */
#include "app/ui/capture_app_row.h"

#include "app/ui/value_widgets.h"

#include <algorithm>

namespace app::ui {

// The outer optional is empty when nothing was picked; a filled outer with an empty inner means
// "All".
std::optional<std::optional<std::string>> capture_app_row(const std::string& id, const std::vector<std::string>& apps,
                                                          const std::optional<std::string>& current) {
    std::vector<std::string> rows{"All"};
    rows.insert(rows.end(), apps.begin(), apps.end());
    int index = 0;
    // Row 0 is "All", so app positions shift by one: apps {a, b} with b current give index 2. A
    // current app that is not listed shows as "All".
    if (current)
        if (auto found = std::find(apps.begin(), apps.end(), *current); found != apps.end())
            index = static_cast<int>(found - apps.begin()) + 1;
    label("Application:");
    same_line();
    if (!combo(id, rows[static_cast<std::size_t>(index)], rows, index, 150,
               "Only this program's windows in the list below"))
        return std::nullopt;
    if (index <= 0) return std::optional<std::string>{};
    return std::optional<std::string>{rows[static_cast<std::size_t>(index)]};
}

}  // namespace app::ui
