#pragma once
// The box editor over Preview in a scripted show: a Preview picture of a given width drawn in
// headless frames of its own, pointer clicks and keys replayed on it through the same overlay
// the window draws, and Build's selection printed after each step.
#include "app/harness/panel_runner.h"
#include "app/ui/picture_overlay.h"
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace app {
class BuildDesk;
struct GroupStagingState;
}

namespace app::ui {

class OverlayScenario {
public:
    // `build` selects a picked box's shot as a row click does; without it the selection is set.
    OverlayScenario(ShowModel& show, const GroupStagingState& groups, BuildDesk* build, float preview_width = 960,
                    float canvas_w = 1920, float canvas_h = 1080);
    ~OverlayScenario();

    // {"overlay_click": [X, Y]} (points from the Preview picture's top-left), {"key": "Escape"},
    // {"focus_text_field": true} (a text field above Preview takes the keys, until Escape or a
    // click elsewhere). False for another step; the selection's line goes into `lines`.
    korvane::Result<bool> step(const std::string& name, const nlohmann::json& value, std::vector<std::string>& lines);

    const PipDesk& desk() const { return desk_; }
    ScreenRect picture() const { return picture_; }

private:
    void frame();
    std::string selection_line() const;

    ShowModel* show_;
    const GroupStagingState* groups_;
    BuildDesk* build_;
    float canvas_w_, canvas_h_;
    ScreenRect picture_;
    PipDesk desk_;
    PictureOverlayMemory memory_;
    std::unique_ptr<PanelRunner> runner_;
    Recorder drawn_;
    bool focus_field_ = false;
    std::string field_text_;
};

}  // namespace app::ui
