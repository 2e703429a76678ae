/*
 * Draws three chips on one line and returns what was pressed; nothing is reloaded, opened or
 * deleted here. A press on an earlier chip shuts out the later ones, which keeps the answer to one
 * ask per frame.
 */
#include "app/build/shot_tools_row.h"

#include "app/ui/painted.h"

#include <imgui.h>

namespace app::ui {

ShotToolsAsk shot_tools_row(show::SourceType kind, const std::string& input_name, const ShotId& shot, float chip_width) {
    ShotToolsAsk ask;
    const bool page = kind == show::SourceType::BrowserSource;
    const char* reload_hover =
        page ? "Reloads the guest's page in OBS. Nothing to do with the edits above — this is for a feed stuck blank "
               "because the guest wasn't connected yet when the page first loaded."
             : "Reload — only a web page can be reloaded";
    if (state_chip_button("🔄", "Reload", chip_width, page ? 0 : 2, false, reload_hover) && page)
        ask.reload = input_name;
    ImGui::SameLine();
    if (state_chip_button("🎚", "Filters", chip_width, 0, false, "Open this source's filters in OBS") && !ask.reload)
        ask.open_filters = input_name;
    // The gap stands in for a missing chip with its usual spacing on both sides: with chips 80
    // wide and a spacing of 8, it is 96.
    ImGui::SameLine(0, chip_width + 2 * ImGui::GetStyle().ItemSpacing.x);
    if (state_chip_button("🗑", "Delete", chip_width, 0, true, "Delete this shot") && !ask.reload && !ask.open_filters)
        ask.remove = shot;
    return ask;
}

}  // namespace app::ui
