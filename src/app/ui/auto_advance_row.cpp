/*
 * Draws a row's auto-advance controls from a const layer and files each change as a request tagged
 * with the row, so the layer itself changes elsewhere. The controls work on local copies that are
 * read afresh at each call.
 */
#include "app/ui/auto_advance_row.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <algorithm>

namespace app::ui {

void auto_advance_row(std::size_t row, const Layer& layer, bool by_groups, RowsPanelRequests& requests) {
    const bool program = layer.auto_advance_target == show::AutoAdvanceTarget::Program;
    // The index follows the order of the combo's list: 0 is Program, 1 is Preview. Reordering the
    // list means changing this line and the request below.
    int index = program ? 0 : 1;
    if (combo("##auto_advance_target", program ? "› Program" : "› Preview", {"Program", "Preview"}, index, 110,
              "Where the next shot goes when this row moves on",
              {"Straight on air: each next shot replaces this row's shot on Program.",
               "Into Preview: each next shot waits there for TAKE."}))
        requests.set_advance_target = {{row, index == 0 ? show::AutoAdvanceTarget::Program : show::AutoAdvanceTarget::Preview}};
    ImGui::SameLine();
    bool loop = layer.auto_advance_loop;
    if (checkbox("Loop##auto_advance_loop", loop, "Wrap back to the first shot after the last one, instead of stopping there."))
        requests.set_advance_loop = {{row, loop}};
    // A row with shots of its own gets no group time, even when by_groups is set.
    if (by_groups && layer.shots.empty()) {
        ImGui::SameLine();
        float secs = layer.group_advance_secs;
        if (drag_float("##group_advance_secs", secs, 0.5f, 2, 600, "%.0f s", "How long each group stays up", 80))
            requests.set_group_advance = {{row, std::clamp(secs, 2.0f, 600.0f)}};
    }
}

}  // namespace app::ui
