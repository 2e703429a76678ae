/*
 * Updates the stage's graphic with its list of recent ones, and copies the current stage into the
 * saved look being shown.
 */
#include "settings/stage_looks.h"

#include <algorithm>

namespace settings {

void LiveStage::set_graphic(const std::string& path) {
    if (!path.empty()) {
        // Removing the path first avoids duplicates: with a, b, c, d, choosing c gives c, a, b, d.
        std::erase(recent_graphics, path);
        recent_graphics.insert(recent_graphics.begin(), path);
        if (recent_graphics.size() > 4) recent_graphics.resize(4);
    }
    graphic = path;
}

bool keep_stage_in_look(std::vector<StageLook>& looks, std::string_view shown_look, const LiveStage& stage,
                        bool host_pip) {
    if (shown_look.empty()) return false;
    for (auto& look : looks) {
        if (look.name != shown_look) continue;
        look.stage = stage;
        look.host_pip = host_pip;
        return true;
    }
    return false;
}

}  // namespace settings
