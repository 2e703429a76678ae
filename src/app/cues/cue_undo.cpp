// Edit › Undo of a cue, and the open Build cue following what the operator changes in Preview.
#include "app/cues/cue_desk.h"
#include "app/show/edited_copies.h"
#include "app/show/group_building.h"

#include "app/show/group_staging.h"
#include "base/unicode_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace app {

namespace {

const Cue* find_cue_in(const std::vector<Rundown>& rundowns, const ShotId& id) {
    for (const auto& rundown : rundowns)
        for (const auto& cue : rundown.cues)
            if (cue.id == id) return &cue;
    return nullptr;
}

// A long name would stretch the menu: 23 characters or more keep their first 21 and "…".
std::string undo_label_name(const std::string& name) {
    const auto points = unicode_text::code_points(name);
    if (points.size() < 23) return name;
    std::string out;
    for (std::size_t i = 0; i < 21; ++i) unicode_text::append_utf8(out, points[i]);
    return out + "…";
}

}  // namespace

CueUndoItem cue_undo_item(const std::optional<std::string>& cue_name, const std::string& note, bool build_rules) {
    CueUndoItem item;
    if (cue_name) {
        item.label = fmt::format("↶ Undo \"{}\"", undo_label_name(*cue_name));
        item.hover = fmt::format("Puts \"{}\" back as it was: {}", *cue_name, note);
    } else {
        item.label = "↶ Undo";
        item.hover = "Nothing to undo: a cue's content replaced, by Build or by Copy Preview into this cue, can be "
                     "put back here";
    }
    if (!build_rules) item.hover = "Build's: Show plays the cues and changes none";
    item.enabled = build_rules && cue_name.has_value();
    return item;
}

void CueDesk::set_cue_undo(const ShotId& cue_id, std::optional<CueUndoGroup> group, std::string label,
                           std::string note) {
    const Cue* cue = find_cue(cue_id);
    if (!cue) return;
    cue_undo_ = CueUndo{cue->picks, std::move(label), std::move(note), std::move(group), cue_id};
}

bool CueDesk::cue_undo_ready() const { return cue_undo_ && find_cue(cue_undo_->cue_id); }

void CueDesk::keep_removed_shot(std::size_t row, std::size_t index, const Shot& shot) {
    // Enough for the one step, which only reaches back to the cue's last change.
    constexpr std::size_t kept = 16;
    if (removed_shots_.size() == kept) removed_shots_.erase(removed_shots_.begin());
    removed_shots_.push_back({row, index, shot});
}

void CueDesk::restore_removed_shots(const CueUndo& step) {
    std::set<ShotId> shown;
    for (const auto& pick : step.picks)
        if (pick.kind == CuePick::Kind::Shot) shown.insert(pick.id);
    if (step.group)
        for (const auto& part : step.group->parts) {
            if (part.shot) shown.insert(*part.shot);
            if (part.banner) shown.insert(*part.banner);
        }
    auto& model = *model_;
    // Latest first: a shot deleted twice comes back as it was last.
    for (auto it = removed_shots_.rbegin(); it != removed_shots_.rend(); ++it) {
        if (!shown.contains(it->shot.id) || model.find_shot(it->shot.id) || it->row >= model.layers.size()) continue;
        Shot shot = it->shot;
        // Its items went with its inputs; the new ones arrive when OBS reports the shot made.
        shot.item_a.reset();
        shot.item_b.reset();
        shot.background_item_a.reset();
        shot.background_item_b.reset();
        const auto index = std::min(it->index, model.layers[it->row].shots.size());
        edit_layer_copy(model, it->row, [&](Layer& row) {
            row.shots.insert(row.shots.begin() + static_cast<std::ptrdiff_t>(index), shot);
        });
        model.obs().create_shot(model.shot_for_obs(shot), std::nullopt);
    }
    std::erase_if(removed_shots_, [&](const RemovedShot& removed) { return model.find_shot(removed.shot.id).has_value(); });
}

void CueDesk::carry_out_cue_undo() {
    auto step = std::exchange(cue_undo_, std::nullopt);
    if (!step) return;
    auto& model = *model_;
    const Cue* cue = find_cue_in(model.rundowns, step->cue_id);
    if (!cue) return;  // the cue went since: the step goes with it
    const std::string name = cue->name;
    const LayoutGroup* group = step->group ? model.group_by_id(step->group->id) : nullptr;
    // Putting back a group that is on air would change the picture on air.
    if (group && layout_group_staging(model, desk_->groups(), *group).second && hooks_->on_air_rules()) {
        status(fmt::format("\"{}\" is on air: Edit › Undo once another cue is up.", name));
        cue_undo_ = std::move(step);
        return;
    }
    const auto held_before = layout_shot::shot_ids_in_use(model.layout_groups);
    restore_removed_shots(*step);
    if (group)
        edit_group_copy(model, step->group->id, [&](LayoutGroup& edited) {
            edited.name = step->group->name;
            edited.parts = step->group->parts;
        });
    edit_cue_copy(model, step->cue_id, [&](Cue& edited) {
        edited.picks = step->picks;
        edited.dropped_picks = 0;
    });
    model.mark_changed();
    desk_->note_released_shots(held_before, "cue undo");
    const auto id = step->cue_id;
    if (group) {
        if (preview_cue() == id || program_cue() == id) open_cue(id);
    } else if (program_cue() == id) {
        open_cue(id);
    } else if (preview_cue() == id) {
        // Preview no longer shows this cue as it is now.
        mark_preview_cue(program_cue());
    }
    status(fmt::format("\"{}\" is as it was: undone, {}.", name, step->note));
}

void CueDesk::follow_preview_in_build() {
    settle_waiting_group();
    // Without picks last seen (a standby cleared Preview and the cue waits to come back)
    // Preview does not show the cue, so there is nothing to follow.
    if (!build_proper() || !build_cue_ || !build_cue_picks_ || reopen_after_clear_) return;
    const auto at = cue_position(build_cue_);
    if (!at) return;
    auto& model = *model_;
    // Preview is on its way to a shot OBS has yet to make (the copy of an edited shot on air, a
    // part's new video), which the group and the cue name already: what it holds meanwhile is
    // not the cue's, and left for Show before OBS is done the cue would keep it.
    if (model.preview_shot_waits()) return;
    // The cue's layout group, Preview's own, is saved again when a part of it changed there.
    if (const auto& first = model.rundowns[model.active_rundown()].cues[*at].picks;
        !first.empty() && first.front().kind == CuePick::Kind::Group) {
        const LayoutGroup* group = model.group_by_id(first.front().id);
        // Saving writes into the pinned group: only that one is compared, or it would be saved anew every frame.
        if (group && model.pinned_group() == group->id && is_remembered_layout_group(model, desk_->groups(), *group) &&
            preview_changes_group(model, desk_->groups(), *group)) {
            save_layout_group(model, desk_->groups(), true);
            model.mark_changed();
        }
    }
    const auto& cue = model.rundowns[model.active_rundown()].cues[*at];
    auto picks = preview_picks();
    // The group still waiting for OBS stays the cue's picture while Preview changes otherwise.
    if (waiting_group_ && std::ranges::none_of(picks, [](const CuePick& p) { return p.kind == CuePick::Kind::Group; }))
        picks.insert(picks.begin(), CuePick{CuePick::Kind::Group, *waiting_group_});
    if (*build_cue_picks_ == picks) return;
    const auto taken_out = static_cast<std::size_t>(std::count_if(cue.picks.begin(), cue.picks.end(), [&](const CuePick& p) {
        return std::find(picks.begin(), picks.end(), p) == picks.end();
    }));
    // Another layout group in Preview is another picture, not picks taken out of this one.
    auto group_of = [](const std::vector<CuePick>& list) -> std::optional<ShotId> {
        auto group = std::ranges::find_if(list, [](const CuePick& p) { return p.kind == CuePick::Kind::Group; });
        return group == list.end() ? std::nullopt : std::optional(group->id);
    };
    if (taken_out > 0 && group_of(picks) == group_of(*build_cue_picks_)) {
        const auto note = fmt::format("{} of its picks taken out with Preview", taken_out);
        set_cue_undo(cue.id, std::nullopt, std::string(), note);
        status(fmt::format("Edit › Undo puts \"{}\" back: {}.", cue.name, note));
    }
    edit_rundown_copy(model, model.active_rundown(), [&](Rundown& rundown) {
        rundown.cues[*at].picks = picks;
        rundown.cues[*at].dropped_picks = 0;
    });
    build_cue_picks_ = std::move(picks);
    edited_cue_ = build_cue_;
    model.mark_changed();
}

}  // namespace app
