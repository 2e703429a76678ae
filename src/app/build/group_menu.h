#pragma once
// The menu a right click on a layout group's tile opens (rename, templates, the PiP side, the
// layer view, reset, clear and delete) and the layout card's "⋯" menu. They ask; the rows panel
// carries out what was chosen.
#include "app/build/build_desk.h"

#include <optional>
#include <variant>

namespace app::ui {

// "Show all layers" switched.
struct GroupMenuToggle {};
using GroupMenuChoice = std::variant<GroupAction, GroupMenuToggle>;

// The menu behind the "⋯" beside "▦ Save group": grow the guest layout by a guest, its PiP side,
// every layer as rows, and the pinned group's reset and clear.
std::optional<GroupMenuChoice> group_more_menu(const BuildDesk& build);
// A menu's choice written into the frame's requests; true when something was chosen.
bool take_menu_choice(const std::optional<GroupMenuChoice>& choice, RowsPanelRequests& requests);
// The entries for one group, drawn inside an open popup; the chosen one, if any.
std::optional<GroupMenuChoice> group_menu(const BuildDesk& build, const LayoutGroup& group);

// One template's entries in "Apply template": `label` uses it for the group's content, "🗑"
// deletes it; either fills `chosen` and closes the menu.
void template_menu_entries(const std::string& label, const LayoutGroup& group, std::size_t index,
                           std::optional<GroupMenuChoice>& chosen);

}  // namespace app::ui
