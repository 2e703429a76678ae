/*
 * Decides what a resync covers and words its status line, but sends nothing itself.
 */
#include "app/tools/resync_all.h"

#include "app/desk_hooks/media_reports.h"
#include "app/show/show_model.h"
#include "obs/browser_pages.h"

#include <algorithm>

#include <fmt/format.h>

namespace app {

ResyncPlan resync_plan(const ShowModel& show) {
    ResyncPlan plan;
    // Stops at the shorter list, so a layer with no Program row counts as off air.
    for (std::size_t row = 0; row < show.layers.size() && row < show.program().rows.size(); ++row) {
        const auto& slot = show.program().rows[row];
        if (!slot) continue;
        // A shot on Program is skipped, whatever its kind, unless the page host takes its page.
        for (const auto& shot : show.layers[row].shots)
            if (shot.id == *slot) plan.on_air.insert(shot.input_name);
    }
    // A second pass, because on_air must be complete first: a file shot is skipped by input name,
    // even when another row has that input on Program.
    for (const auto& layer : show.layers)
        for (const auto& shot : layer.shots) {
            if (plays_a_file(shot) && !plan.on_air.count(shot.input_name))
                plan.shots.push_back(shot_input_settings_of(show.shot_for_obs(shot)));
            if (obs::needs_browser_source(shot.source_type)) plan.pages.push_back(show.shot_for_obs(shot));
        }
    return plan;
}

std::size_t skipped_on_air(const std::set<std::string>& on_air, const std::set<std::string>& pages_taken) {
    // With A and B on air and B's page taken, the count is 1; pages taken that are not on air
    // change nothing.
    return static_cast<std::size_t>(
        std::count_if(on_air.begin(), on_air.end(), [&](const auto& input) { return !pages_taken.contains(input); }));
}

std::string resync_status(std::size_t resynced, std::size_t on_air) {
    return fmt::format("Resynced {} shot(s) to OBS{}", resynced,
                       on_air > 0 ? fmt::format(" — skipped {} on air", on_air) : std::string());
}

}  // namespace app
