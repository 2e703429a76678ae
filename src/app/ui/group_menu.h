#pragma once
// The menu a right click on a layout group's tile opens: rename, templates, the PiP side, the
// layer view, reset, clear and delete. It asks; the rows panel carries out what was chosen.
#include "app/build/build_desk.h"

#include <optional>
#include <variant>

namespace app::ui {

// "Show all layers" switched.
struct GroupMenuToggle {};
using GroupMenuChoice = std::variant<GroupAction, GroupMenuToggle>;

// The entries for one group, drawn inside an open popup; the chosen one, if any.
std::optional<GroupMenuChoice> group_menu(const BuildDesk& build, const LayoutGroup& group);

}  // namespace app::ui
