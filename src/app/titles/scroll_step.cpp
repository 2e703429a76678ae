// One transport step for a scrolling shot's page, as the Build panel's Roll, Hold and Reset send
// them: queued for the frame, which sends them in order to that shot's page alone.
#include "app/titles/title_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/scroll_words.h"

#include <nlohmann/json.hpp>

void app::TitleDesk::scroll_step(const app::ShotId& shot, const std::string& step) {
    const auto id = shot.to_string();
    auto send = [&](const char* cmd, std::optional<nlohmann::json> value = std::nullopt) {
        queue_scroll_command(app::ScrollCommand{id, cmd, std::move(value)});
    };
    if (step == "play") {
        send("play");
    } else if (step == "pause") {
        send("pause");
    } else if (step == "top") {
        // Reset: back to the first line, held there.
        send("pause");
        send("top");
    } else if (step == "end") {
        // The page holds its words within its start and its last line: a nudge past any page's
        // length leaves them at the end.
        send("pause");
        send("nudge", nlohmann::json(1.0e9));
    }
}
