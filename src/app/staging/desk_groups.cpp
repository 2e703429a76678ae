// Layout groups in the stagings: staging a group whole and pinning it, the rows a single shot
// takes back from a group, arranging a group by its guest-layout preset, deleting and detaching
// groups, and the edits made to a group for air.
#include "show_records/live/guest_layouts.h"
#include "app/show/edited_copies.h"
#include "show_records/live/row_groups.h"
#include "app/show/group_staging.h"
#include "app/staging/staging_desk.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

using row_groups::show_custom;

// The custom part number of a "Show Custom" row, 0 for every other row.
std::uint32_t show_custom_number(const Layer& layer) { return layer.group == show_custom ? layer.row : 0; }

// A row a whole layout covers: one with a role, or an overlay row other than a numbered
// "Show Custom" row.
bool structure_or_overlay_row(const Layer& layer) {
    return layer.role || (layer.group && show_custom_number(layer) == 0);
}

bool numbered_custom_row(const Layer& layer) { return show_custom_number(layer) != 0; }

const LayoutGroup* existing(const ShowModel& model, const std::optional<ShotId>& id) {
    return id ? model.group_by_id(*id) : nullptr;
}

// The whole layout a row group stands on: the pinned group unless that is a row group itself
// (also when it is gone), else the base group while it exists.
std::optional<ShotId> base_candidate(const ShowModel& model, const GroupStagingState& groups) {
    if (model.pinned_group()) {
        const auto* pinned = model.group_by_id(*model.pinned_group());
        if (!pinned || !is_row_group(model, *pinned)) return model.pinned_group();
    }
    return existing(model, groups.base_layout_group) ? groups.base_layout_group : std::nullopt;
}

// A group leaving the show: the staging state names it no more; a pinned group gives way to
// its base.
void forget_group(ShowModel& model, GroupStagingState& groups, const ShotId& id) {
    if (groups.base_layout_group == id) groups.base_layout_group.reset();
    if (model.pinned_group() == id) model.restore_pin(std::exchange(groups.base_layout_group, std::nullopt));
    if (groups.program_layout_group == id) groups.program_layout_group.reset();
    for (auto* map : {&groups.preview_row_groups, &groups.program_row_groups})
        std::erase_if(*map, [&](const auto& entry) { return entry.second == id; });
}

bool is_media(const Shot& shot) {
    return shot.source_type == show::SourceType::Video || is_audio_file_shot(shot);
}

}  // namespace

bool StagingDesk::unstage_and_mark(std::size_t row) {
    auto& model = *model_;
    const bool changed = unstage_preview_row(row);
    if (row < model.program().rows.size() && model.program().rows[row]) take_state_.rows_not_carried.insert(row);
    return changed;
}

void StagingDesk::stage_layout_group(const ShotId& id) {
    auto& model = *model_;
    const auto* found = model.group_by_id(id);
    if (!found) return;
    const LayoutGroup group = *found;
    model.note_group_or_cue_staged();

    const auto [in_preview, on_program] = layout_group_staging(model, groups_, group);
    const bool already_shown = in_preview && model.pinned_group() != id;
    const bool row_group = is_row_group(model, group);
    if (row_group) {
        auto base = base_candidate(model, groups_);
        groups_.base_layout_group = base == id ? std::nullopt : base;
    } else {
        groups_.base_layout_group.reset();
    }
    model.pin_group(id);

    if (!on_program) {
        if (!already_shown) {
            model.unpark_group(id);
            model.set_staging_in_progress(true);
            stage_group_picks(group);
        }
    } else if (!already_shown && !row_group) {
        // The group on air staged again: Preview stops overriding the on-air picture, so the
        // next TAKE carries Program's shots over, except on the numbered custom rows.
        model.set_staging_in_progress(true);
        if (arrange_group_by_preset(group)) {
            bool changed = false;
            for (std::size_t row = 0; row < model.layers.size(); ++row)
                if (!numbered_custom_row(model.layers[row])) changed = unstage_preview_row(row) || changed;
            if (changed) push_staging_to_obs();
            std::erase_if(take_state_.rows_not_carried, [&](std::size_t row) {
                return row >= model.layers.size() || !numbered_custom_row(model.layers[row]);
            });
        }
    }
    model.set_staging_in_progress(false);

    // The Build selection stays only on a shot of the group.
    const auto& selection = model.selection();
    bool keep = false;
    if (selection.is_shot())
        if (auto shot = model.shot_id_at(selection.row, selection.shot))
            keep = std::any_of(group.parts.begin(), group.parts.end(),
                               [&](const GroupPart& part) { return part.shot == shot || part.banner == shot; });
    if (!keep) model.clear_selection();
}

void StagingDesk::stage_group_picks(const LayoutGroup& group) {
    auto& model = *model_;
    const auto rows = model.layers.size();
    const std::uint32_t n = group_custom_number(model, group);
    const std::uint32_t b = group.layer < rows ? model.layers[group.layer].row : 0;

    // The rows the group is about to cover are no longer marked to go dark.
    std::erase_if(take_state_.rows_not_carried, [&](std::size_t row) {
        if (row >= rows) return true;
        const auto f = show_custom_number(model.layers[row]);
        return !(f != n && (n != 0 || f != b));
    });

    if (n != 0) {
        groups_.preview_row_groups[n] = group.id;
    } else if (!arrange_group_by_preset(group)) {
        return;
    }

    std::set<std::size_t> pick_rows;
    for (const auto& pick : layout_group_picks(model, group)) {
        if (!pick.shot || pick.row >= model.layers.size()) continue;
        const auto& shots = model.layers[pick.row].shots;
        auto it = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *pick.shot; });
        if (it == shots.end()) continue;
        const auto index = static_cast<std::size_t>(it - shots.begin());
        const bool staged = pick.row < model.preview().rows.size() && model.preview().rows[pick.row] == *pick.shot;
        const bool on_air = pick.row < model.program().rows.size() && model.program().rows[pick.row] == *pick.shot;
        if (!staged) {
            stage_shot(pick.row, index);
        } else if (!on_air && !take_state_.keep_running_media && is_media(*it)) {
            // Staged already but not playing on air: it starts again from its start.
            take_state_.paused_at_trim_end.erase(it->input_name);
            obs_->restart_media({it->input_name, it->time_in});
        }
        pick_rows.insert(pick.row);
    }

    bool changed = false;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        if (pick_rows.contains(row)) {
            take_state_.rows_not_carried.erase(row);
        } else if (row == group.layer && layer.is_plain()) {
            changed = unstage_and_mark(row) || changed;
        } else {
            const auto f = show_custom_number(layer);
            if ((f == n || (n == 0 && f == b)) && (layer.role || layer.group)) changed = unstage_and_mark(row) || changed;
        }
    }
    (void)changed;  // the push below sends both scenes either way

    if (n == 0) {
        groups_.preview_row_groups.erase(b);
    } else if (unstage_for_group_row(group.layer, groups_.base_layout_group)) {
        groups_.base_layout_group.reset();
    }
    push_staging_to_obs();
}

void StagingDesk::release_custom_part_row(std::size_t row) {
    auto& model = *model_;
    if (row >= model.layers.size()) return;
    const auto m = model.layers[row].row;
    if (m != 0) {
        const auto rows = model.custom_part_layers(m);
        bool changed = false;
        if (groups_.preview_row_groups.erase(m) > 0)
            for (auto r : rows) changed = unstage_preview_row(r) || changed;
        if (groups_.program_row_groups.contains(m))
            for (auto r : rows)
                if (r < model.program().rows.size() && model.program().rows[r]) take_state_.rows_not_carried.insert(r);
        if (changed) push_staging_to_obs();
    }

    std::optional<ShotId> candidate;
    if (model.pinned_group()) {
        const auto* pinned = model.group_by_id(*model.pinned_group());
        if (!pinned || !is_row_group(model, *pinned)) candidate = model.pinned_group();
    }
    if (!candidate && existing(model, groups_.base_layout_group)) candidate = groups_.base_layout_group;
    if (unstage_for_group_row(row, candidate) && candidate == groups_.base_layout_group) groups_.base_layout_group.reset();
}

bool StagingDesk::unstage_for_group_row(std::size_t row, const std::optional<ShotId>& group) {
    auto& model = *model_;
    const auto* given = existing(model, group);
    const bool on_row = given && given->layer == row;
    const auto* on_air = existing(model, groups_.program_layout_group);
    const bool program_on_row = on_air && on_air->layer == row;

    auto mark_on_air = [&](std::size_t r) {
        if (r < model.program().rows.size() && model.program().rows[r]) take_state_.rows_not_carried.insert(r);
    };
    bool changed = false;
    for (std::size_t r = 0; r < model.layers.size(); ++r) {
        if (!structure_or_overlay_row(model.layers[r])) continue;
        if (on_row) {
            changed = unstage_preview_row(r) || changed;
            if (program_on_row) mark_on_air(r);
        } else if (!group && program_on_row) {
            mark_on_air(r);
        }
    }
    if (changed) push_staging_to_obs();
    return on_row;
}

bool StagingDesk::arrange_group_by_preset(const LayoutGroup& group) {
    auto& model = *model_;
    const auto canvas = model.obs().canvas_size();
    if (canvas.height > canvas.width) {
        status("Layouts aren't available in 9:16 shows yet.");
        return false;
    }
    const auto index = guest_layout_index(group.preset);
    if (!index) return true;
    std::optional<std::vector<std::uint32_t>> guests;
    for (const auto& part : group.parts)
        if (const auto* guest = std::get_if<show::LayoutPart::Guest>(&part.part.value)) {
            if (!guests) guests.emplace();
            guests->push_back(guest->number);
        }
    model.apply_guest_layout(guest_layouts()[*index], std::move(guests));
    if (model.guest_layout().current != index) model.record_show_layout(*index);
    return true;
}

void StagingDesk::delete_layout_group(const ShotId& id) {
    auto& model = *model_;
    const auto* found = model.group_by_id(id);
    if (!found) return;
    const LayoutGroup group = *found;
    const auto [in_preview, on_program] = layout_group_staging(model, groups_, group);
    if (on_program) {
        groups_.groups_deleted_on_air.insert(id);
        return;
    }
    groups_.groups_deleted_on_air.erase(id);
    if (in_preview || (!is_row_group(model, group) && model.pinned_group() == id)) {
        bool changed = false;
        for (const auto& pick : layout_group_picks(model, group)) changed = unstage_preview_row(pick.row) || changed;
        if (changed) push_staging_to_obs();
    }
    const auto held_before = layout_shot::shot_ids_in_use(model.layout_groups);
    forget_group(model, groups_, id);
    model.remove_group(id);
    model.unpark_group(id);
    model.mark_changed();
    note_released_shots(held_before, "delete_layout_group");
}

void StagingDesk::delete_groups_off_air() {
    auto& model = *model_;
    if (groups_.groups_deleted_on_air.empty()) return;
    const auto ids = groups_.groups_deleted_on_air;
    for (const auto& id : ids) {
        const auto* group = model.group_by_id(id);
        if (!group) {
            groups_.groups_deleted_on_air.erase(id);
            continue;
        }
        if (layout_group_staging(model, groups_, *group).second) continue;
        delete_layout_group(id);
    }
}

void StagingDesk::detach_row_from_layout_groups(std::size_t row) {
    auto& model = *model_;
    std::vector<LayoutGroup> on_row;
    for (const auto& group : model.layout_groups)
        if (group.layer == row) on_row.push_back(group);
    if (on_row.empty()) return;

    bool changed = false;
    for (const auto& group : on_row) {
        const auto [in_preview, on_program] = layout_group_staging(model, groups_, group);
        if (!(in_preview || model.pinned_group() == group.id) || on_program) continue;
        // Without OBS the Preview items stay as they are, so the slots do too.
        for (const auto& pick : layout_group_picks(model, group)) changed = unstage_preview_row(pick.row) || changed;
    }
    if (changed) push_staging_to_obs();

    for (const auto& group : on_row) {
        const auto& id = group.id;
        model.unpark_group(id);
        forget_group(model, groups_, id);
    }
    const auto held_before = layout_shot::shot_ids_in_use(model.layout_groups);
    auto kept = model.layout_groups;
    remove_groups_on_layer(kept, row);
    model.set_layout_groups(std::move(kept));
    note_released_shots(held_before, "detach_row_from_layout_groups");
}

void StagingDesk::settle_edited_layout_groups(bool opening) {
    auto& model = *model_;
    auto& edits = groups_.edited_layout_groups;
    if (edits.empty()) return;
    std::vector<ShotId> ids;
    for (const auto& [id, edit] : edits) ids.push_back(id);
    for (const auto& id : ids) {
        const auto* group = model.group_by_id(id);
        if (!group) {
            edits.erase(id);
            continue;
        }
        const auto [in_preview, on_program] = layout_group_staging(model, groups_, *group);
        const auto& edit = edits.at(id);
        const bool applied = edit.applied_version;
        const bool aired = edit.on_air_version;
        if ((!opening && in_preview) || (applied == aired && on_program)) continue;
        const bool wanted = aired && on_program;
        if (applied != wanted) restore_layout_group_copy(id, wanted);
        if (wanted) continue;
        // The edit is over: the rows it left out come back.
        for (auto r : edits.at(id).rows_left_out) model.unpark_row(id, r);
        edits.erase(id);
    }
}

void StagingDesk::restore_layout_group_copy(const ShotId& id, bool version) {
    auto& model = *model_;
    auto entry = groups_.edited_layout_groups.find(id);
    if (entry == groups_.edited_layout_groups.end()) return;
    const GroupGeometry geometry = entry->second.versions[version ? 1 : 0];

    std::vector<std::pair<ShotId, show::Placement>> before;
    for (const auto& [shot_id, placement] : geometry.placements)
        if (const Shot* shot = model.shot_by_id(shot_id)) before.emplace_back(shot_id, shot->placement);

    for (const auto& [shot_id, placement] : geometry.placements)
        edit_shot_copy(model, shot_id, [&](Shot& shot) { shot.placement = placement; });
    edit_group_copy(model, id, [&](LayoutGroup& group) {
        for (const auto& [part, box] : geometry.boxes)
            for (auto& p : group.parts)
                if (p.part == part) {
                    p.placement = box;
                    break;
                }
        group.order = geometry.order;
    });
    entry->second.applied_version = version;

    for (const auto& [shot_id, placement] : before)
        if (const Shot* shot = model.shot_by_id(shot_id)) model.push_on_air_placement(*shot, placement);
}

std::vector<std::string> StagingDesk::note_released_shots(const std::set<ShotId>& held_before, std::string_view place) {
    auto& model = *model_;
    const auto held_now = layout_shot::shot_ids_in_use(model.layout_groups);
    std::vector<ShotId> released;
    for (const auto& id : held_before)
        if (!held_now.contains(id)) released.push_back(id);
    std::vector<std::string> names;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (std::find(released.begin(), released.end(), shot.id) != released.end()) names.push_back(shot.name);
    if (!names.empty()) hooks_->log(fmt::format("[released] {} by app:{}", fmt::join(names, ", "), place));
    model.release_shots(released);
    return names;
}

bool StagingDesk::in_pre_edit_group_copies(const ShotId& shot) const {
    for (const auto& [id, edit] : groups_.edited_layout_groups)
        for (const auto& [placed, placement] : edit.versions[0].placements)
            if (placed == shot) return true;
    return false;
}

bool StagingDesk::layout_group_on_program(const ShotId& id) const {
    const auto* group = model_->group_by_id(id);
    return group && layout_group_staging(*model_, groups_, *group).second;
}

std::vector<std::pair<ShotId, std::uint8_t>> StagingDesk::take_ptz_placeholders() {
    std::vector<std::pair<ShotId, std::uint8_t>> cameras;
    for (const auto& item : ptz_placeholders_) {
        const bool seen = std::any_of(cameras.begin(), cameras.end(), [&](const auto& c) { return c.first == item.camera; });
        if (seen) continue;
        cameras.emplace_back(item.camera, item.preset);
        obs_->remove_ptz_placeholders(item.camera);
    }
    ptz_placeholders_.clear();
    return cameras;
}

void StagingDesk::forget_ptz_placeholder(const ShotId& camera) {
    std::erase_if(ptz_placeholders_, [&](const PlaceholderItem& p) { return p.camera == camera; });
}

void StagingDesk::ptz_placeholder_placed(const ShotId& camera, ObsItemId placeholder) {
    for (auto& entry : ptz_placeholders_)
        if (entry.camera == camera) entry.placeholder = placeholder;
}

std::vector<PlaceholderItem> StagingDesk::drop_ptz_placeholders(const std::function<bool(const PlaceholderItem&)>& drop) {
    std::vector<PlaceholderItem> dropped;
    std::erase_if(ptz_placeholders_, [&](const PlaceholderItem& entry) {
        if (!drop(entry)) return false;
        dropped.push_back(entry);
        return true;
    });
    return dropped;
}

}  // namespace app
