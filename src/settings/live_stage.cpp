/*
 * Updates just the first look with the shown name; an empty name or no match changes nothing and
 * gives false.
 */
#include "settings/live_stage.h"

namespace settings {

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
