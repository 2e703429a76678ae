#pragma once
// The checks' lights as the windows show them: rows drawn with their lights, the count the menu
// bar's and the Start screen's light make of them, and the log's line when the Start screen opens.
#include "app/desk_hooks/status_checks.h"
#include "app/ui/menu_bar_rules.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace app {

// Each row with its light, its title and its detail; `after_row` draws beside each (a button).
LightCounts status_light_row(const std::vector<StatusCheck>& rows, bool ok_head_with_tip,
                             const std::function<void(const StatusCheck&)>& after_row);

// What the menu bar's and the start screen's light count of the rows.
CheckCounts bar_counts(const std::vector<StatusCheck>& checks);
// The log's line when the start screen opens: how many shows it offers and how the machine stands.
std::string start_screen_log_line(std::size_t shows, const CheckCounts& counts);

}  // namespace app
