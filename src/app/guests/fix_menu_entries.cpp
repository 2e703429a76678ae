/*
 * Draws one sub-menu per problem and calls the host back with the problem's index while that
 * sub-menu is open.
 */
#include "app/guests/fix_menu_entries.h"

#include <imgui.h>

namespace app::ui {

void fix_menu_entries(const std::vector<FixProblem>& problems, const std::function<void(std::size_t)>& fixes) {
    for (std::size_t i = 0; i < problems.size(); ++i) {
        ImGui::PushID(problems[i].id.c_str());
        if (ImGui::BeginMenu(problems[i].label.c_str())) {
            fixes(i);
            ImGui::EndMenu();
        }
        ImGui::PopID();
    }
}

}  // namespace app::ui
