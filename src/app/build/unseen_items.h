#pragma once
// Items of a strip that lie wholly out of the window's sight (a row's tiles, the row chips) are
// passed over by their size alone, so a frame draws only what is in sight, however long the
// strip. They are drawn whole while anything may reach an item wherever it is: a recorder (which
// reads every item), a drag (whose drop places are tested without clipping), an item held by the
// pointer in this window, or an open menu.
#include <imgui.h>

namespace app::ui {

// Whether the current window may pass over its items out of sight this frame.
bool may_pass_unseen_items(bool dragging);

// When the item that would take `size` at the cursor is wholly out of the window's sight, the
// cursor is moved over it as the item itself moves it and true is answered. `framed_baseline`:
// the item ends in a framed button, whose text baseline its line keeps.
bool pass_unseen_item(ImVec2 size, bool framed_baseline);

}  // namespace app::ui
