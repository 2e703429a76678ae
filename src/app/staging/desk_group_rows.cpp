// A group's parts taken out of Preview for now and put back, and a group re-staged with the
// audio and badge rows as they are on air.
#include "app/show/group_staging.h"
#include "app/staging/staging_desk.h"

#include <algorithm>

namespace app {

void StagingDesk::unstage_shot_rows(const ShotId& group, std::size_t row) {
    auto& model = *model_;
    std::vector<std::size_t> rows{row};
    if (auto band = group_staged_shot_for_layer(model, group, row)) rows.push_back(band->first);
    for (auto r : rows) {
        if (unstage_preview_row(r)) push_staging_to_obs();
        model.park_row(group, r);
    }
}

void StagingDesk::stage_group_row(std::size_t row) {
    auto& model = *model_;
    if (!model.pinned_group()) return;
    const ShotId pinned = *model.pinned_group();
    bool on_air = groups_.program_layout_group == pinned;
    for (const auto& [n, id] : groups_.program_row_groups) on_air = on_air || id == pinned;
    auto on_program = [&](std::size_t r) { return r < model.program().rows.size() && model.program().rows[r]; };

    auto parked = [&](std::size_t r) {
        const auto left = model.parked_rows().find(pinned);
        return left != model.parked_rows().end() && left->second.contains(r);
    };
    if (!on_air || on_program(row)) model.unpark_row(pinned, row);
    const auto band = group_staged_shot_for_layer(model, pinned, row);
    if (!band || !parked(band->first)) return;
    const auto [band_row, shot] = *band;
    if (!on_air || on_program(band_row)) model.unpark_row(pinned, band_row);
    if (band_row < model.preview().rows.size() && model.preview().rows[band_row] == shot) return;
    const auto& shots = model.layers[band_row].shots;
    auto index = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == shot; });
    if (index != shots.end()) stage_shot(band_row, static_cast<std::size_t>(index - shots.begin()));
}

std::vector<CuePick> StagingDesk::audio_and_badge_picks() const {
    const auto& model = *model_;
    std::vector<CuePick> picks;
    for (std::size_t row = 0; row < model.layers.size() && row < model.program().rows.size(); ++row) {
        const auto& layer = model.layers[row];
        if ((layer.audio || layer.badge) && model.program().rows[row])
            picks.push_back({CuePick::Kind::Shot, *model.program().rows[row]});
    }
    return picks;
}

void StagingDesk::restage_layout_group(const ShotId& id) {
    auto& model = *model_;
    const LayoutGroup* group = model.group_by_id(id);
    const std::uint32_t number = group ? group_custom_number(model, *group) : 0;
    auto picks = audio_and_badge_picks();
    drop_group_picks_for_row(model, picks, group != nullptr, number);
    picks.push_back({CuePick::Kind::Group, id});
    std::optional<LayoutGroup> on_air;
    if (group && layout_group_staging(model, groups_, *group).second) on_air = *group;

    stage_picks(picks);
    if (on_air) {
        const auto* now = model.group_by_id(id);
        if (now && !layout_group_staging(model, groups_, *now).first) {
            // The group on air stays on air: its picks go into Preview as they are.
            model.set_staging_in_progress(true);
            stage_group_picks(*now);
            model.set_staging_in_progress(false);
            model.pin_group(id);
        }
    }
    model.note_group_or_cue_staged();
    take_state_.preview_cue.reset();
    hooks_->guest_name_banners();
}

void drop_group_picks_for_row(const ShowModel& model, std::vector<CuePick>& picks, bool group_exists,
                              std::uint32_t number) {
    std::erase_if(picks, [&](const CuePick& pick) {
        if (pick.kind != CuePick::Kind::Group) return false;
        const LayoutGroup* named = model.group_by_id(pick.id);
        if (!group_exists) return named == nullptr;
        return named && group_custom_number(model, *named) == number;
    });
}

std::size_t remove_groups_on_layer(std::vector<LayoutGroup>& groups, std::size_t layer) {
    return std::erase_if(groups, [&](const LayoutGroup& g) { return g.layer == layer; });
}

}  // namespace app
