#pragma once
// Frames of the real App without a screen: one ImGui context with the real fonts and theme,
// no renderer. Each frame records what was drawn.
#include "app/app.h"
#include "app/ui/widgets.h"

#include <chrono>
#include <functional>

namespace app_test {

// Points the application log at a folder of this test program's own, once.
void isolate_logs();

struct Headless {
    app::ui::Recorder drawn;
    // Before each frame the App's keyring work handed over so far has run (as a keyring that
    // answers between two frames); off for a keyring that keeps its answers waiting.
    bool settle_keyring = true;
    Headless();
    // Runs one frame; `press` names buttons to click in it.
    void frame(App& app, std::set<std::string> press = {});
    // One frame with Escape pressed in it, then one with it let go.
    void escape(App& app);
    // Runs frames 20 ms apart until `done` holds (OBS answers in its own time); false when the
    // limit passed first.
    bool frames_until(App& app, const std::function<bool()>& done, std::chrono::milliseconds limit);
};

}  // namespace app_test
