#pragma once
// Frames of one panel in the test program's single headless ImGui context, recorded.
#include "app/harness/panel_runner.h"
#include "app/ui/picture_item.h"
#include "support/app_headless.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    // The buttons, texts and spinners ("(spinner)") of the last frame, in the order drawn.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& item : drawn.items)
            if (item.kind == "button" || item.kind == "text" || item.kind == "spinner")
                out.push_back(item.kind == "spinner" ? "(spinner)" : item.label);
        return out;
    }
    const app::ui::DrawnItem& item(const std::string& label) {
        const auto* found = drawn.find(label);
        if (!found) throw std::runtime_error("nothing drawn as " + label);
        return *found;
    }
};

// A box of one 1920×1080 shot, placed where it was loaded, that can take a mask.
inline app::PictureItem shot_box(const char* name, show::NormRect rect) {
    app::PictureItem item;
    item.name = name;
    item.rect = rect;
    item.start_rect = rect;
    item.is_shot = true;
    item.can_mask = true;
    item.shot_id = app::ShotId::new_v4();
    item.source_size = std::pair{1920u, 1080u};
    item.fits_box = 2;
    return item;
}

}  // namespace picture_panels_test
