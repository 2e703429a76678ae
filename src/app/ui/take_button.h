#pragma once
// The TAKE road from the show control column: the "⏺ TAKE" button and the TAKE key, drawn with
// the shared widgets, so tests can press them by label.
#include "app/desk_hooks/staging_port.h"

namespace app {

// Draws the "⏺ TAKE" button; a click asks for a TAKE.
void draw_take_button(StagingPort& desk);
// The TAKE key (Space, while no text field has the keyboard): asks for a TAKE.
void take_key(StagingPort& desk);

}  // namespace app
