#pragma once
// A "Fix…" menu's entries: one sub-menu per problem, titled with its label; the host draws each
// sub-menu's fixes.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace app::ui {

struct FixProblem {
    std::string id;  // stable while the menu is open: the sub-menu stays with its problem
    std::string label;
};

void fix_menu_entries(const std::vector<FixProblem>& problems, const std::function<void(std::size_t)>& fixes);

}  // namespace app::ui
