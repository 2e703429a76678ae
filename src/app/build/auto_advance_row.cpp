/*
 * Shows a row's auto-advance settings and writes each change into a request with the row's index,
 * leaving the layer itself untouched. The row draws the target chooser first and hands it the
 * request field to fill, then adds the loop box and, where it applies, the group time.
 */
#include "app/build/auto_advance_row.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

void auto_advance_row(std::size_t row, const Layer& layer, bool by_groups, RowsPanelRequests& requests) {
    auto_advance_target_chooser(layer.auto_advance_target, row, requests.set_advance_target);
    ImGui::SameLine();
    // The layer is const, so the checkbox flips a copy and the request carries the new value.
    bool loop = layer.auto_advance_loop;
    if (checkbox("Loop##auto_advance_loop", loop, "Wrap back to the first shot after the last one, instead of stopping there."))
        requests.set_advance_loop = {{row, loop}};
    // The group time shows only while the row has no shots of its own.
    if (by_groups && layer.shots.empty()) {
        ImGui::SameLine();
        float secs = layer.group_advance_secs;
        // Whatever the field gives back, the request stays within 2 to 600 seconds: 900 goes out
        // as 600.
        if (drag_float("##group_advance_secs", secs, 0.5f, 2, 600, "%.0f s", "How long each group stays up", 80))
            requests.set_group_advance = {{row, std::clamp(secs, 2.0f, 600.0f)}};
    }
}

}  // namespace app::ui

namespace app {

void auto_advance_target_chooser(show::AutoAdvanceTarget target, std::size_t row,
                                 std::optional<std::pair<std::size_t, show::AutoAdvanceTarget>>& chosen) {
    using show::AutoAdvanceTarget;
    // The row number in the id keeps the choosers of several rows apart when they are drawn in one
    // window.
    if (ui::selectable(fmt::format("› Preview##advance_target{}", row), std::nullopt, target == AutoAdvanceTarget::Preview,
                       "Next shot loads into Preview only — TAKE is still a manual step."))
        chosen = {{row, AutoAdvanceTarget::Preview}};
    ImGui::SameLine();
    if (ui::selectable(fmt::format("› Program##advance_target{}", row), std::nullopt, target == AutoAdvanceTarget::Program,
                       "Next shot cuts straight to the live Program output automatically — a real Take per shot, same "
                       "as clicking TAKE yourself, just without the manual click."))
        chosen = {{row, AutoAdvanceTarget::Program}};
}

}  // namespace app
