#pragma once
// The "Guest room from another computer" prompt, drawn by the frame while a room is parked.
namespace app {
class ShowFileDesk;
void draw_parked_room_prompt(ShowFileDesk& desk);
}  // namespace app
