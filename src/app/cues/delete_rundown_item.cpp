/*
 * Draws the delete button with the cue count in its label and reports a click through a flag,
 * leaving the rundown list itself untouched.
 */
#include "app/cues/delete_rundown_item.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

std::string delete_rundown_label(const std::vector<Rundown>& rundowns, std::size_t index, std::string_view name) {
    const std::size_t cues = index < rundowns.size() ? rundowns[index].cues.size() : 0;
    return fmt::format("Delete \"{}\" and its {} cues", name, cues);
}

void delete_rundown_item(const std::vector<Rundown>& rundowns, std::size_t index, std::string_view name,
                         bool& requested) {
    // `requested` is only ever raised here, so the caller must start it at false.
    if (!button(delete_rundown_label(rundowns, index, name), true, "Its groups and shots stay in the show")) return;
    requested = true;
    ImGui::CloseCurrentPopup();
}

}  // namespace app::ui
