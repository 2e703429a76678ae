#pragma once
// The window's clicks and its keys and characters reach the toolkit in the order they came: each
// frame each queue hands over only what came before the other's first waiting event. Characters
// typed before a click reach their field before the click lets go of it (the toolkit drops a
// field's characters in the frame a click elsewhere ends its typing), and a click before typing
// focuses the field before the characters come.
#include "ui/key_event_queue.h"
#include "ui/mouse_button_queue.h"

namespace window_shell {

// True while either queue still holds events for the frames after this one.
bool feed_in_order(MouseButtonQueue& clicks, KeyEventQueue& keys, ImGuiIO& io, double frame_time);

}  // namespace window_shell
