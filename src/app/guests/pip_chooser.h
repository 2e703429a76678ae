#pragma once
// The PiP arrangement chooser: "Guest PiP" (the host full screen, the guest in the corner box)
// or "Host PiP" (the other way round). A click on the other one rebuilds the guests' stages.
namespace app {

class GuestDesk;

void draw_pip_arrangement_chooser(GuestDesk& guests);

}  // namespace app
