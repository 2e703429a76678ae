#pragma once

namespace app::ui {

// Escape closes the menu or pop-up on top, as the desktop's menus do. A modal dialog, and a field
// being typed in, keep Escape for their own answer.
void close_top_popup_on_escape();

}  // namespace app::ui
