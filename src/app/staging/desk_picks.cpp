// Staging a cue's picks, the badge key and the warning about rows that stack several sounds.
#include "app/show/row_queries.h"
#include "app/show/group_staging.h"
#include "app/show/stacking.h"
#include "app/staging/preview_picks.h"
#include "app/staging/staging_desk.h"

#include <algorithm>

namespace app {

std::vector<CuePick> StagingDesk::preview_picks(const std::optional<ShotId>& cue_in_view,
                                                const std::vector<Cue>& cues) const {
    return app::preview_picks(*model_, groups_, take_state_, cue_in_view, cues);
}

void StagingDesk::stage_picks(const std::vector<CuePick>& picks) {
    auto& model = *model_;
    model.note_group_or_cue_staged();
    const auto rows = model.layers.size();
    std::vector<bool> covered(rows, false);
    auto cover = [&](std::size_t row) {
        if (row < rows) covered[row] = true;
    };
    for (const auto& pick : picks) {
        if (pick.kind == CuePick::Kind::Group) {
            const auto* group = model.group_by_id(pick.id);
            if (!group) continue;
            const auto n = group_custom_number(model, *group);
            const std::uint32_t b = group->layer < rows ? model.layers[group->layer].row : 0;
            cover(group->layer);
            if (n != 0) {
                for (auto row : model.custom_part_layers(n)) cover(row);
            } else {
                for (std::size_t row = 0; row < rows; ++row) {
                    const auto& layer = model.layers[row];
                    if ((layer.role || layer.group) && layer.group != "Show Custom") cover(row);
                }
                for (auto row : model.custom_part_layers(b)) cover(row);
            }
            for (const auto& group_pick : layout_group_picks(model, *group)) cover(group_pick.row);
        } else if (auto at = model.find_shot(pick.id)) {
            cover(at->first);
        }
    }
    const auto audio_rows = app::rows::audio_rows(model, app::rows::all(model));
    for (const auto row : audio_rows) cover(row);

    for (std::size_t row = 0; row < rows; ++row)
        if (!covered[row] && model.layers[row].is_plain()) release_custom_part_row(row);

    bool changed = false;
    for (std::size_t row = 0; row < rows && row < model.preview().rows.size(); ++row) {
        if (covered[row]) {
            take_state_.rows_not_carried.erase(row);
            continue;
        }
        changed = unstage_preview_row(row) || changed;
        if (row < model.program().rows.size() && model.program().rows[row]) take_state_.rows_not_carried.insert(row);
    }
    if (changed) push_staging_to_obs();

    bool names_row_group = false;
    bool names_pinned = false;
    std::vector<std::pair<std::uint32_t, ShotId>> group_picks;
    for (const auto& pick : picks) {
        if (pick.kind != CuePick::Kind::Group) continue;
        const auto* group = model.group_by_id(pick.id);
        if (group && is_row_group(model, *group)) names_row_group = true;
        if (model.pinned_group() == pick.id) names_pinned = true;
        group_picks.emplace_back(group ? group_custom_number(model, *group) : 0, pick.id);
    }
    if (!names_row_group) groups_.base_layout_group.reset();
    if (!names_pinned) model.unpin_group();
    std::stable_sort(group_picks.begin(), group_picks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, id] : group_picks) stage_layout_group(id);

    for (const auto& pick : picks) {
        if (pick.kind != CuePick::Kind::Shot) continue;
        auto at = model.find_shot(pick.id);
        if (!at || model.layers[at->first].audio) continue;
        const bool kept = take_state_.keep_running_media;
        const bool on_air_here = at->first < model.program().rows.size() && model.program().rows[at->first] == pick.id;
        take_state_.keep_running_media = kept || on_air_here;
        stage_shot(at->first, at->second);
        take_state_.keep_running_media = kept;
    }

    for (const auto row : audio_rows) {
        if (row >= model.program().rows.size()) continue;
        const auto on_air = model.program().rows[row];
        const auto staged = model.preview().rows[row];
        if (on_air && staged != on_air) {
            const auto& shots = model.layers[row].shots;
            auto index = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *on_air; });
            if (index == shots.end()) continue;
            if (is_audio_file_shot(*index)) {
                // A song keeps playing into the next cue: its item is stacked whether staged or
                // not, so only the slot follows.
                model.put_in_preview(row, on_air);
                continue;
            }
            const bool kept = std::exchange(take_state_.keep_running_media, true);
            stage_shot(row, static_cast<std::size_t>(index - shots.begin()));
            take_state_.keep_running_media = kept;
        } else if (!on_air && staged) {
            if (unstage_preview_row(row)) push_staging_to_obs();
        }
    }
}

void StagingDesk::restart_badge_layers() {
    auto& model = *model_;
    if (!obs_->is_connected()) return;
    const auto badges = model.badge_rows();
    std::vector<std::size_t> on_air;
    for (auto row : badges)
        if (row < model.program().rows.size() && model.program().rows[row]) on_air.push_back(row);
    if (!on_air.empty()) {
        for (auto row : on_air) unstage_preview_row(row);
        take_rows(on_air);
        sync_audio_monitoring();
        return;
    }
    std::vector<std::size_t> staged;
    for (auto row : badges) {
        const auto& shots = model.layers[row].shots;
        if (shots.empty() || !shots[0].item_a) continue;
        if (model.preview().rows[row] != shots[0].id) stage_shot(row, 0);
        staged.push_back(row);
    }
    if (staged.empty()) {
        status("No badge yet: click the badge row's + and choose a picture.");
        return;
    }
    take_rows(staged);
    sync_audio_monitoring();
}

std::vector<StagingDesk::StackedShot> StagingDesk::stacked_picture_shots() const {
    const auto& model = *model_;
    std::vector<StackedShot> all;
    for (const bool program : {false, true}) {
        const auto& staging = program ? model.program() : model.preview();
        std::vector<StackedShot> bus;
        for (const auto& [row, i] : rows::audible_staged_shots(model, staging, false))
            if (!model.layers[row].audio) bus.push_back({row, i, program});
        if (bus.size() >= 2) all.insert(all.end(), bus.begin(), bus.end());
    }
    return all;
}

}  // namespace app
