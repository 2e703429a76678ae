#pragma once
// The PiP arrangement chooser: "Guest PiP" (the host full screen, the guest in the corner box)
// or "Host PiP" (the other way round). A click on the other one rebuilds the guests' stages.
class App;

namespace app {

void draw_pip_arrangement_chooser(App& app);

}  // namespace app
