#pragma once
// The "Guest room from another computer" prompt, drawn by the frame while a room is parked.
class App;

namespace app {
void draw_parked_room_prompt(App& app);
}  // namespace app
