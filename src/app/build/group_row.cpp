/*
 * Turns one text field into a three-way answer: an empty outer optional for no edit, an empty
 * inner one for blank text, else the typed name.
 */
#include "app/build/group_row.h"

#include "app/build/rows_list.h"
#include "app/ui/widgets.h"

#include <imgui.h>

namespace app::ui {

std::optional<std::optional<std::string>> group_row(const std::optional<std::string>& group) {
    text("Group:");
    ImGui::SameLine();
    std::string typed = group.value_or("");
    if (!text_field("Group:", typed, 180, "none")) return std::nullopt;
    if (blank_name(typed)) return std::optional<std::string>();
    return std::optional<std::string>(typed);
}

}  // namespace app::ui
