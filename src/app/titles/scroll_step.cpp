// One transport step for a scrolling shot's page, as the Build panel's Roll, Hold and Reset send
// them: the page takes only events that carry its own shot's id.
#include "app/app.h"
#include "app/staging/staging_obs_port.h"

#include <nlohmann/json.hpp>

void App::scroll_step(const app::ShotId& shot, const std::string& step) {
    auto& obs = *services_.staging_obs;
    const auto id = shot.to_string();
    if (step == "play") {
        obs.emit_browser_event(id, "play", std::nullopt);
    } else if (step == "pause") {
        obs.emit_browser_event(id, "pause", std::nullopt);
    } else if (step == "top") {
        // Reset: back to the first line, held there.
        obs.emit_browser_event(id, "pause", std::nullopt);
        obs.emit_browser_event(id, "top", std::nullopt);
    } else if (step == "end") {
        // The page holds its words within its start and its last line: a nudge past any page's
        // length leaves them at the end.
        obs.emit_browser_event(id, "pause", std::nullopt);
        obs.emit_browser_event(id, "nudge", nlohmann::json(1.0e9));
    }
}
