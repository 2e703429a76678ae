/*
 * Turns what is staged on Preview into cue picks: it merges the staged rows, lets whole layout
 * groups claim their rows first, then lists the rows left over as single shots. One list of
 * covered rows links the two passes, so a row that a group has claimed is not offered again. Songs
 * that an earlier cue still runs are worked out from the rundown's runs and struck from the result
 * at the end, so that a saved cue does not pick them a second time.
 */
#include "app/staging/preview_picks.h"

#include "app/show/group_staging.h"
#include "app/show/stacking.h"
#include "app/staging/take_plan.h"

#include <algorithm>

namespace app {

std::vector<std::pair<ShotId, ShotId>> carried_over_shots(const std::vector<Cue>& cues, std::size_t index) {
    std::vector<std::pair<ShotId, ShotId>> carried;
    if (index >= cues.size()) return carried;
    const auto& cue = cues[index];
    for (std::size_t c = 0; c < index; ++c) {
        for (const auto& run : cues[c].runs) {
            auto target = std::find_if(cues.begin(), cues.end(), [&](const Cue& k) { return k.id == run.to_cue; });
            // A run counts when its last cue sits at `index` or later: with index 2, a run from
            // cue 0 to cue 3 is carried and one to cue 1 is not. A run whose last cue is not in
            // the list is skipped.
            if (target == cues.end() || static_cast<std::size_t>(target - cues.begin()) < index) continue;
            const bool picked_here = std::any_of(cue.picks.begin(), cue.picks.end(), [&](const CuePick& p) {
                return p.kind == CuePick::Kind::Shot && p.id == run.shot;
            });
            if (picked_here) continue;
            // The earliest cue that runs a song is the one reported; later runs of the same shot
            // add nothing.
            const bool listed = std::any_of(carried.begin(), carried.end(), [&](const auto& e) { return e.first == run.shot; });
            if (!listed) carried.emplace_back(run.shot, cues[c].id);
        }
    }
    return carried;
}

std::vector<CuePick> preview_picks(const ShowModel& model, const GroupStagingState& groups, const TakeState& take,
                                   const std::optional<ShotId>& cue_in_view, const std::vector<Cue>& cues) {
    const auto effective = merged_take_staging(model.preview(), model.program(), take.rows_not_carried);

    // The order decides who wins: the expected whole group, then Program's layout group, then the
    // groups of the rows, because an earlier candidate claims rows that a later one would need.
    std::vector<ShotId> candidates;
    if (auto whole = preview_expected_whole_group(model, groups); whole && model.group_by_id(*whole))
        candidates.push_back(*whole);
    if (groups.program_layout_group) candidates.push_back(*groups.program_layout_group);
    std::vector<ShotId> row_groups;
    for (const auto& [n, id] : groups.preview_row_groups) row_groups.push_back(id);
    for (const auto& [n, id] : groups.program_row_groups) row_groups.push_back(id);
    std::stable_sort(row_groups.begin(), row_groups.end(), [&](const ShotId& a, const ShotId& b) {
        return group_row_less(model.layout_groups, a, b);
    });
    candidates.insert(candidates.end(), row_groups.begin(), row_groups.end());

    std::vector<CuePick> picks;
    std::vector<bool> covered(model.layers.size(), false);
    auto cover = [&](std::size_t row) {
        if (row < covered.size()) covered[row] = true;
    };
    for (const auto& id : candidates) {
        const auto* group = model.group_by_id(id);
        if (!group) continue;
        const auto group_picks = layout_group_picks(model, *group);
        if (!picture_complete(group_picks, effective, rows_left_out(model, id))) continue;
        if (std::any_of(picks.begin(), picks.end(), [&](const CuePick& p) { return p.id == id; })) continue;
        const bool live_guests = group->layer < model.layers.size() && model.layers[group->layer].is_plain() &&
                                 model.layers[group->layer].name_text() == "Live guests";
        // The rows of this group's parts are claimed but no pick is made, so its guests do not
        // turn up as single shots below.
        if (live_guests) {
            for (const auto& pick : group_picks) cover(pick.row);
            continue;
        }
        const bool overlaps = std::any_of(group_picks.begin(), group_picks.end(), [&](const GroupPick& p) {
            return p.row < covered.size() && covered[p.row];
        });
        if (overlaps) continue;
        for (const auto& pick : group_picks) cover(pick.row);
        // The group's own row is claimed as well, so that what is staged there is not listed again
        // as a single shot.
        cover(group->layer);
        picks.push_back({CuePick::Kind::Group, id});
    }

    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        if (covered[row] || is_custom_part_layer(layer) || layer.audio) continue;
        const auto slot = row < effective.rows.size() ? effective.rows[row] : std::nullopt;
        if (slot) picks.push_back({CuePick::Kind::Shot, *slot});
    }

    if (cue_in_view) {
        auto at = std::find_if(cues.begin(), cues.end(), [&](const Cue& c) { return c.id == *cue_in_view; });
        if (at != cues.end()) {
            const auto carried = carried_over_shots(cues, static_cast<std::size_t>(at - cues.begin()));
            std::erase_if(picks, [&](const CuePick& p) {
                return p.kind == CuePick::Kind::Shot &&
                       std::any_of(carried.begin(), carried.end(), [&](const auto& e) { return e.first == p.id; });
            });
        }
    }
    return picks;
}

}  // namespace app
