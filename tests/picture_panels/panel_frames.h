#pragma once
// Frames of one panel in the test program's single headless ImGui context, recorded.
#include "app/ui/panel_runner.h"
#include "support/app_headless.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace picture_panels_test {

struct PanelFrames {
    app_test::Headless context;  // the program's one context, made once
    PanelRunner runner{1000, 700, std::nullopt, false};
    app::ui::Recorder drawn;
    std::function<void()> body;

    explicit PanelFrames(std::function<void()> panel) : body(std::move(panel)) {}
    // One frame; `press` clicks buttons (and opens sections) by label, `enter` types values.
    void frame(std::set<std::string> press = {}, std::map<std::string, float> enter = {}) {
        drawn.press = std::move(press);
        drawn.enter = std::move(enter);
        runner.frame(body, drawn);
    }
    const app::ui::DrawnItem& item(const std::string& label) {
        const auto* found = drawn.find(label);
        if (!found) throw std::runtime_error("nothing drawn as " + label);
        return *found;
    }
};

}  // namespace picture_panels_test
