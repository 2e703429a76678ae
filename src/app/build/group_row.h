#pragma once
// The "Group:" row, drawn in a layer's menu of the rows panel and in the cue Build panel's shot
// face: the layer's OBS group name in a one-line field with the hint "none".
#include <optional>
#include <string>

namespace app::ui {

// The change typed this frame, for the caller to apply: the new group name, or no group when
// the text is blank (spaces included). None when nothing was typed.
std::optional<std::optional<std::string>> group_row(const std::optional<std::string>& group);

}  // namespace app::ui
