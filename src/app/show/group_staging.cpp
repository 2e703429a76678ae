/*
 * Decides which layout groups Preview and Program really show, and records what a take changes
 * about that. layout_group_picks turns a group into pairs of row and shot, picture_complete
 * compares these with the rows of a staging, and layout_group_staging also asks whether the state
 * expects the group there. group_part_orders builds on the same test to give the stacking order of
 * the groups shown. hand_over_groups_before_take judges by what Preview holds, so it needs Preview
 * as it is before the take; hand_over_groups_after_take then reads the Program groups it stored.
 */
#include "app/show/group_staging.h"

#include <algorithm>

namespace app {

namespace {

bool same_part(const show::LayoutPart& a, const show::LayoutPart& b) { return a == b; }

const LayoutGroup* find_group(const ShowModel& model, const std::optional<ShotId>& id) {
    return id ? model.group_by_id(*id) : nullptr;
}

// The group's layout for a scene: on Program the version that went on air when an edit of the
// group is waiting, else its current order.
const std::vector<show::LayoutPart>& layout_for(const GroupStagingState& state, const LayoutGroup& group, bool program) {
    if (program) {
        auto edit = state.edited_layout_groups.find(group.id);
        // Equal versions mean that no edit is waiting, so the group's current order is valid for
        // Program too.
        if (edit != state.edited_layout_groups.end() && edit->second.on_air_version != edit->second.applied_version)
            return edit->second.versions[edit->second.on_air_version ? 1 : 0].order;
    }
    return group.order;
}

bool staging_shows(const ShowModel& model, const GroupStagingState& state, const Staging& staging, bool program,
                   const LayoutGroup* group) {
    if (!group) return false;
    // A group without an order of its own has nothing to contribute to the stacking, so it does
    // not count as shown here even when its picture is complete.
    if (layout_for(state, *group, program).empty()) return false;
    return picture_complete(layout_group_picks(model, *group), staging, rows_left_out(model, group->id));
}

}  // namespace

bool is_row_group(const ShowModel& model, const LayoutGroup& group) {
    // A preset marks a group of the whole layout. Without one, the row the group stands on must
    // have no role, no row-group name and a number other than 0, which leaves 0 free as the answer
    // of group_custom_number for groups that are not row groups.
    if (!group.preset.empty() || group.layer >= model.layers.size()) return false;
    const auto& layer = model.layers[group.layer];
    return !layer.role && !layer.group && layer.row != 0;
}

std::uint32_t group_custom_number(const ShowModel& model, const LayoutGroup& group) {
    return is_row_group(model, group) ? model.layers[group.layer].row : 0;
}

bool is_remembered_layout_group(const ShowModel& model, const GroupStagingState& state, const LayoutGroup& group) {
    const auto remembered = state.preview_row_groups.find(group_custom_number(model, group));
    return remembered != state.preview_row_groups.end() && remembered->second == group.id;
}

bool row_plays_part(const ShowModel& model, std::size_t row, const show::LayoutPart& part) {
    auto played = model.layer_layout_part(row);
    // A name-band row reports the part of its person as well; it is refused here, so that a part
    // leads to the person's row and the band is found through name_band_row.
    return played && !played->name_band && same_part(played->part, part);
}

std::optional<std::size_t> name_band_row(const ShowModel& model, std::size_t row) {
    if (row >= model.layers.size() || !model.layers[row].role) return std::nullopt;
    return model.name_band_row_of(*model.layers[row].role);
}

std::vector<GroupPick> layout_group_picks(const ShowModel& model, const LayoutGroup& group) {
    std::vector<GroupPick> picks;
    if (is_row_group(model, group)) {
        for (auto row : model.custom_part_layers(group_custom_number(model, group))) {
            // Each custom row of the number gets a pick, even when the group has no part for it.
            // An empty pick matters: a shot standing on that row then makes the picture
            // incomplete.
            GroupPick pick{row, std::nullopt};
            for (const auto& part : group.parts)
                if (row_plays_part(model, row, part.part)) {
                    pick.shot = part.shot;
                    break;
                }
            picks.push_back(pick);
        }
        return picks;
    }
    for (const auto& part : group.parts) {
        std::optional<std::size_t> row;
        // The search stops at the first row that plays the part. A part that no row plays adds no
        // pick, and so cannot make the picture incomplete.
        for (std::size_t r = 0; r < model.layers.size() && !row; ++r)
            if (row_plays_part(model, r, part.part)) row = r;
        if (!row) continue;
        picks.push_back({*row, part.shot});
        if (auto band = name_band_row(model, *row)) picks.push_back({*band, part.banner});
    }
    return picks;
}

std::optional<std::pair<std::size_t, ShotId>> group_staged_shot_for_layer(const ShowModel& model, const ShotId& group,
                                                                          std::size_t row) {
    const auto band = name_band_row(model, row);
    const LayoutGroup* found = model.group_by_id(group);
    if (!band || *band >= model.layers.size() || !found) return std::nullopt;
    // The row passed in is the person's, while the result is the name-band row with the group's
    // banner for it, or nothing if the banner is empty.
    for (const auto& pick : layout_group_picks(model, *found))
        if (pick.row == *band) return pick.shot ? std::optional(std::pair{*band, *pick.shot}) : std::nullopt;
    return std::nullopt;
}

bool picture_complete(const std::vector<GroupPick>& picks, const Staging& staging, const std::set<std::size_t>& left_out) {
    bool names_a_shot = false;
    bool one_shown = false;
    for (const auto& pick : picks) {
        // A row beyond the end of the staging counts as empty.
        const auto slot = pick.row < staging.rows.size() ? staging.rows[pick.row] : std::nullopt;
        if (pick.shot) names_a_shot = true;
        if (slot) {
            // A filled row must hold exactly the group's shot, and this applies to left-out rows
            // too; being left out excuses only an empty row.
            if (pick.shot != slot) return false;
            one_shown = true;
        } else if (pick.shot && !left_out.contains(pick.row)) {
            return false;
        }
    }
    // Take picks A on row 2 and B on row 5, with just A staged: complete if row 5 is left out,
    // otherwise not. If both rows are left out and empty, nothing of the group shows and the
    // answer is false. A group that names no shot is complete on empty rows.
    return one_shown || !names_a_shot;
}

const std::set<std::size_t>& rows_left_out(const ShowModel& model, const ShotId& group) {
    // The result is a reference, so the empty set has to outlive the call.
    static const std::set<std::size_t> none;
    auto it = model.parked_rows().find(group);
    return it == model.parked_rows().end() ? none : it->second;
}

std::optional<ShotId> preview_expected_whole_group(const ShowModel& model, const GroupStagingState& state) {
    auto base = [&]() -> std::optional<ShotId> {
        return find_group(model, state.base_layout_group) ? state.base_layout_group : std::nullopt;
    };
    if (model.pinned_group()) {
        const auto* pinned = model.group_by_id(*model.pinned_group());
        // A pinned row group covers only its own custom rows; the whole group expected behind it
        // is still the base group.
        if (pinned && is_row_group(model, *pinned)) return base();
        return model.pinned_group();
    }
    return base();
}

std::pair<bool, bool> layout_group_staging(const ShowModel& model, const GroupStagingState& state,
                                           const LayoutGroup& group) {
    const auto picks = layout_group_picks(model, group);
    const auto& left_out = rows_left_out(model, group.id);

    std::optional<ShotId> preview_expects;
    std::optional<ShotId> program_expects;
    if (is_row_group(model, group)) {
        const auto n = group_custom_number(model, group);
        if (auto it = state.preview_row_groups.find(n); it != state.preview_row_groups.end()) preview_expects = it->second;
        if (auto it = state.program_row_groups.find(n); it != state.program_row_groups.end()) program_expects = it->second;
    } else {
        preview_expects = preview_expected_whole_group(model, state);
        program_expects = state.program_layout_group;
    }

    // A matching picture is not enough, since two groups can hold the same shots; the group must
    // also be the one expected in this scene.
    const bool in_preview = preview_expects == group.id && picture_complete(picks, model.preview(), left_out);

    // On Program the picks are the on-air originals of any Preview copies they hold.
    auto on_air_picks = picks;
    // With A on air and the group holding A2, its copy, the pick is compared as A. Without this
    // the group would stop counting as on Program once it holds the copy.
    for (auto& pick : on_air_picks) {
        if (!pick.shot) continue;
        for (const auto& [live, copy] : model.on_air_copies())
            if (copy == *pick.shot) {
                pick.shot = live;
                break;
            }
    }
    const bool on_program = program_expects == group.id && picture_complete(on_air_picks, model.program(), left_out);
    return {in_preview, on_program};
}

bool group_fully_in_preview(const ShowModel& model, const ShotId& id) {
    const auto* group = model.group_by_id(id);
    if (!group) return false;
    // Looks at the picture alone and ignores which group the state expects, unlike
    // layout_group_staging.
    return picture_complete(layout_group_picks(model, *group), model.preview(), rows_left_out(model, id));
}

std::vector<GroupOrder> group_part_orders(const ShowModel& model, const GroupStagingState& state,
                                          const Staging& staging, bool program) {
    std::vector<const LayoutGroup*> candidates;
    auto shows = [&](const LayoutGroup* group) { return staging_shows(model, state, staging, program, group); };

    const LayoutGroup* first = nullptr;
    if (model.pinned_group()) {
        const auto* pinned = model.group_by_id(*model.pinned_group());
        first = (pinned && is_row_group(model, *pinned)) ? find_group(model, state.base_layout_group) : pinned;
    } else {
        first = find_group(model, state.base_layout_group);
    }
    // At most one whole group takes part: the pinned or base group if this staging shows it, else
    // the group on Program under the same condition.
    if (shows(first))
        candidates.push_back(first);
    else if (const auto* on_air = find_group(model, state.program_layout_group); shows(on_air))
        candidates.push_back(on_air);

    // Collecting the numbers in a set gives each number one turn, in ascending order, even when
    // Preview and Program both have a group for it.
    std::set<std::uint32_t> numbers;
    for (const auto& [n, id] : state.preview_row_groups) numbers.insert(n);
    for (const auto& [n, id] : state.program_row_groups) numbers.insert(n);
    for (auto n : numbers) {
        const LayoutGroup* chosen = nullptr;
        // Preview's group for the number is tried first, for a Program staging as well; Program's
        // group is used only if that one is not shown.
        if (auto it = state.preview_row_groups.find(n); it != state.preview_row_groups.end())
            if (const auto* g = model.group_by_id(it->second); shows(g)) chosen = g;
        if (!chosen)
            if (auto it = state.program_row_groups.find(n); it != state.program_row_groups.end())
                if (const auto* g = model.group_by_id(it->second); shows(g)) chosen = g;
        if (chosen) candidates.push_back(chosen);
    }

    std::vector<GroupOrder> orders;
    for (const auto* group : candidates) {
        GroupOrder order;
        const auto& layout = layout_for(state, *group, program);
        for (std::size_t j = 0; j < layout.size(); ++j) {
            for (std::size_t row = 0; row < model.layers.size(); ++row) {
                if (!row_plays_part(model, row, layout[j])) continue;
                // Doubling the position leaves room for a name band directly after its person:
                // part 0 gets key 0 and its band 1, part 1 gets 2 and its band 3.
                order.emplace_back(row, 2 * j);
                if (auto band = name_band_row(model, row)) order.emplace_back(*band, 2 * j + 1);
            }
        }
        orders.push_back(std::move(order));
    }
    return orders;
}

void hand_over_groups_before_take(const ShowModel& model, GroupStagingState& state) {
    auto complete = [&](const ShotId& id) { return group_fully_in_preview(model, id); };

    std::optional<ShotId> whole;
    if (model.pinned_group() && !model.group_by_id(*model.pinned_group()))
        whole = model.pinned_group();
    else
        whole = preview_expected_whole_group(model, state);
    if (whole && complete(*whole)) {
        state.program_layout_group = whole;
        const auto* group = model.group_by_id(*whole);
        std::uint32_t number = 0;
        if (group && group->layer < model.layers.size()) number = model.layers[group->layer].row;
        // The whole group takes over the row it stands on, so a row group that Program had under
        // that row's number gives way.
        state.program_row_groups.erase(number);
    }

    // Program is about to show what Preview holds, so a row group stays on it only if Preview
    // shows that group in full.
    std::erase_if(state.program_row_groups, [&](const auto& entry) { return !complete(entry.second); });

    for (const auto& [n, id] : state.preview_row_groups) {
        if (!complete(id)) continue;
        state.program_row_groups[n] = id;
        const auto* row_group = model.group_by_id(id);
        const auto* on_air = find_group(model, state.program_layout_group);
        // Runs after the whole group was set, so when both stand on the same row the row group
        // wins and the whole group is no longer Program's.
        if (row_group && on_air && on_air->layer == row_group->layer) state.program_layout_group.reset();
    }
}

void hand_over_groups_after_take(GroupStagingState& state) {
    for (auto& [id, edit] : state.edited_layout_groups) {
        bool on_air = state.program_layout_group == id;
        for (const auto& [n, group] : state.program_row_groups) on_air = on_air || group == id;
        // What was applied is now on air, which ends the waiting state that layout_for checks.
        // Groups not on Program keep their difference.
        if (on_air) edit.on_air_version = edit.applied_version;
    }
    // An edit with neither version set has no effect in either scene any more, so its record is
    // dropped.
    std::erase_if(state.edited_layout_groups,
                  [](const auto& entry) { return !entry.second.applied_version && !entry.second.on_air_version; });
}

}  // namespace app
