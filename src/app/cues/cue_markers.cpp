// Rundowns and cues: the rundown in view, new rundowns and cues, the show's title, and the cue
// markers around the staging desk's TAKE, Preview clears and standby.
#include "app/cues/cue_desk.h"
#include "app/show/edited_copies.h"

#include "app/show/cue_labels.h"
#include "app/cues/rundown_names.h"
#include "app/show/group_staging.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// A banner counts as much as the part's own shot, so a shot that serves a group only as its banner
// is still found.
bool part_holds(const GroupPart& part, const ShotId& shot) { return part.shot == shot || part.banner == shot; }

// A shot pick of the shot, or a group pick of a group that holds it.
bool pick_uses_shot(const ShowModel& model, const CuePick& pick, const ShotId& shot) {
    if (pick.kind == CuePick::Kind::Shot) return pick.id == shot;
    const LayoutGroup* group = model.group_by_id(pick.id);
    // A pick whose group is gone uses no shot; the null test has to come before the parts are
    // read.
    return group && std::any_of(group->parts.begin(), group->parts.end(),
                                [&](const GroupPart& part) { return part_holds(part, shot); });
}

bool cue_picks_shot(const ShowModel& model, const Cue& cue, const ShotId& shot) {
    return std::any_of(cue.picks.begin(), cue.picks.end(),
                       [&](const CuePick& pick) { return pick_uses_shot(model, pick, shot); });
}

}  // namespace

// The desk keeps the addresses of all four and owns none of them, so they must outlive it.
CueDesk::CueDesk(ShowModel& model, StagingPort& desk, StagingObsPort& obs, CueHooks& hooks)
    : model_(&model), desk_(&desk), obs_(&obs), hooks_(&hooks) {}

// Gives the cues of the rundown in view and makes "Rundown 1" when the show has none, so unlike
// cue_position it can change the model. The reference points into the model's rundown list: don't
// hold it while rundowns are added.
const std::vector<Cue>& CueDesk::active_rundown() {
    auto& model = *model_;
    if (model.rundowns.empty()) model.add_rundown(Rundown{ShotId::new_v4(), "Rundown 1", {}});
    // Brings a stale index back in range: index 3 with two rundowns becomes 1. The line above must
    // run first, since size() - 1 on an empty list would wrap to a huge number.
    model.show_rundown(std::min(model.active_rundown(), model.rundowns.size() - 1));
    return model.rundowns[model.active_rundown()].cues;
}

// The pointer leads into the model's own list, so look the cue up again after anything that edits
// the rundowns.
const Cue* CueDesk::cue_in_view(const std::optional<ShotId>& id) const {
    const auto at = cue_position(id);
    return at ? &model_->rundowns[model_->active_rundown()].cues[*at] : nullptr;
}

// Searches the rundown in view alone; a cue of another rundown gives no position. Callers rely on
// a result also proving that active_rundown() is in range, and index the rundowns without testing
// again.
std::optional<std::size_t> CueDesk::cue_position(const std::optional<ShotId>& id) const {
    const auto& model = *model_;
    if (!id || model.active_rundown() >= model.rundowns.size()) return std::nullopt;
    const auto& cues = model.rundowns[model.active_rundown()].cues;
    auto it = std::find_if(cues.begin(), cues.end(), [&](const Cue& c) { return c.id == *id; });
    if (it == cues.end()) return std::nullopt;
    return static_cast<std::size_t>(it - cues.begin());
}

Cue CueDesk::empty_cue(const std::vector<Cue>& cues) const {
    Cue cue;
    cue.name = next_cue_name(cues);
    return cue;
}

// Ends in one of three ways. In Show the rundown stays empty, unless a tour stages its own
// screens. In Build, a show that already had a rundown gets an empty first cue, opened at once.
// Otherwise the first cue is saved from Preview.
void CueDesk::new_rundown() {
    auto& model = *model_;
    // Read before add_rundown, because afterwards the list is no longer empty.
    const bool had_rundowns = !model.rundowns.empty();
    model.add_rundown(Rundown{ShotId::new_v4(), next_rundown_name(model.rundowns), {}});
    model.show_rundown(model.rundowns.size() - 1);
    // The cue waiting to come up belongs to the rundown that has just left view, where cue_in_view
    // would no longer find it.
    next_cue_.reset();
    if (hooks_->mode() == AppMode::Show) {
        // Its cues are made in Build, except in a tour that stages its own screens.
        if (hooks_->tour_screens()) new_cue_from_preview();
        return;
    }
    if (had_rundowns && !hooks_->tour_screens()) {
        Cue cue = empty_cue(model.rundowns.back().cues);
        status(fmt::format("\"{}\": a new rundown, its first cue empty. Pick its layout.", cue.name));
        // The id is copied because the cue is moved into the rundown on the next line. open_cue
        // looks it up by id, so it must be in the model by then.
        const ShotId id = cue.id;
        edit_rundown_copy(model, model.rundowns.size() - 1, [&](Rundown& rundown) { rundown.cues.push_back(std::move(cue)); });
        ++cues_added_;
        open_cue(id);
        return;
    }
    new_cue_from_preview();
}

// In Build, outside a tour, only the first cue of a rundown takes over what Preview holds; each
// later one starts empty and is opened. In the other cases the cue is saved from Preview's picks.
void CueDesk::new_cue_from_preview() {
    auto& model = *model_;
    const bool build = hooks_->mode() == AppMode::Build;
    const bool in_view = model.active_rundown() < model.rundowns.size();
    if (build && !hooks_->tour_screens() && in_view && !model.rundowns[model.active_rundown()].cues.empty()) {
        Cue cue = empty_cue(active_rundown());
        status(fmt::format("\"{}\": a new cue, empty. Pick its layout.", cue.name));
        const ShotId id = cue.id;
        edit_rundown_copy(model, model.active_rundown(), [&](Rundown& rundown) { rundown.cues.push_back(std::move(cue)); });
        ++cues_added_;
        open_cue(id);
        return;
    }
    // With no rundown yet, an empty list stands in to work out the name; the rundown itself is
    // made further down.
    Cue cue = empty_cue(in_view ? model.rundowns[model.active_rundown()].cues : std::vector<Cue>{});
    cue.picks = preview_picks();
    status(fmt::format("\"{}\" saved from Preview: {}.", cue.name, cue_summary(model, desk_->groups(), cue)));
    // Preview already shows these picks, so the cue is marked and not opened. This has to follow
    // preview_picks(), which reads the old Preview marker when no build cue is set.
    mark_preview_cue(cue.id);
    if (build) {
        build_cue_ = cue.id;
        build_cue_picks_ = cue.picks;
    }
    (void)active_rundown();  // made when the show has none
    edit_rundown_copy(model, model.active_rundown(), [&](Rundown& rundown) { rundown.cues.push_back(std::move(cue)); });
    ++cues_added_;
}

// No name and the name "Untitled" both read "Untitled show". The rundown part is left unset when
// none is in view.
ShowTitle CueDesk::show_title(const std::optional<std::string>& show_name) const {
    const auto& model = *model_;
    ShowTitle title;
    title.title = !show_name || *show_name == "Untitled" ? "Untitled show" : *show_name;
    if (model.active_rundown() < model.rundowns.size())
        title.rundown = rundown_display_name(model.rundowns[model.active_rundown()].name);
    return title;
}

// The build cue goes before the Preview cue as the one the desk reads the picks against, so set
// build_cue_ before calling this.
std::vector<CuePick> CueDesk::preview_picks() const {
    const auto& model = *model_;
    // Gives both branches below a list that outlives the statement, so the reference binds without
    // copying any cues.
    static const std::vector<Cue> no_cues;
    const auto& cues = model.active_rundown() < model.rundowns.size() ? model.rundowns[model.active_rundown()].cues : no_cues;
    return desk_->preview_picks(build_cue_ ? build_cue_ : preview_cue(), cues);
}

// True when a row group of the cue is on air and is not a remembered one; a single such group is
// enough. open_cue then refuses the cue and leaves Preview as it was.
bool CueDesk::cue_click_needs_restage(const ShotId& id) const {
    if (!build_proper() || !hooks_->on_air_rules()) return false;
    const Cue* cue = cue_in_view(id);
    if (!cue) return false;
    const auto& model = *model_;
    for (const auto& pick : cue->picks) {
        if (pick.kind != CuePick::Kind::Group) continue;
        const LayoutGroup* group = model.group_by_id(pick.id);
        if (!group || !is_row_group(model, *group)) continue;
        if (layout_group_staging(model, desk_->groups(), *group).second &&
            !is_remembered_layout_group(model, desk_->groups(), *group))
            return true;
    }
    return false;
}

// Looser than cue_click_needs_restage: any group on air counts, row group or not, remembered or
// not, and the mode is not asked. Single shots don't count.
bool CueDesk::cue_shares_on_air_part(const std::vector<CuePick>& picks) const {
    return std::ranges::any_of(picks, [&](const CuePick& pick) {
        if (pick.kind != CuePick::Kind::Group) return false;
        const LayoutGroup* group = model_->group_by_id(pick.id);
        return group && layout_group_staging(*model_, desk_->groups(), *group).second;
    });
}

// Looks through all rundowns, not just the one in view, and counts Live guests cues too, which
// restage_cue_with_shot passes over.
bool CueDesk::cue_uses_shot(const ShotId& shot) const {
    const auto& model = *model_;
    for (const auto& rundown : model.rundowns)
        for (const auto& cue : rundown.cues)
            if (cue_picks_shot(model, cue, shot)) return true;
    return false;
}

// Lines up the cue after the one on Program, passing over Live guests cues: with A, a guests cue
// and B, a TAKE of A lines up B. After the last cue nothing is lined up.
void CueDesk::after_take() {
    next_cue_.reset();
    const auto at = cue_position(program_cue());
    if (!at || (hooks_->live_stage_active() && hooks_->mode() != AppMode::Build)) return;
    const auto& cues = model_->rundowns[model_->active_rundown()].cues;
    auto next = std::find_if(cues.begin() + static_cast<std::ptrdiff_t>(*at) + 1, cues.end(),
                             [](const Cue& c) { return !c.live_guests; });
    if (next != cues.end()) next_cue_ = next->id;
}

// Called with the id of a cue that is going away, so that the undo step and the markers cleared
// here don't go on naming it.
void CueDesk::forget_cue(const ShotId& id) {
    auto clear = [&](std::optional<ShotId>& marker) {
        if (marker == id) marker.reset();
    };
    if (cue_undo_ && cue_undo_->cue_id == id) cue_undo_.reset();
    if (preview_cue() == id) mark_preview_cue(std::nullopt);
    if (program_cue() == id) forget_program_cue();
    clear(build_cue_);
    clear(next_cue_);
}

// The marker is set first because preview_picks() reads it. Without a cue in Preview, marker and
// picks are both emptied, so they stay a pair.
void CueDesk::build_on_preview_cue() {
    build_cue_ = preview_cue();
    if (build_cue_) build_cue_picks_ = preview_picks();
    else build_cue_picks_.reset();
}

// Stages nothing; the caller hands in a marker and the picks that belong to it.
void CueDesk::restore_build_cue(const std::optional<ShotId>& cue, const std::optional<std::vector<CuePick>>& picks) {
    build_cue_ = cue;
    build_cue_picks_ = picks;
}

void CueDesk::forget_closed_show_cues() {
    // Worked out before the resets below, which would turn it false. reopen_open_cue uses it
    // later.
    reopen_cue_flag_ = build_cue_.has_value() || preview_cue().has_value();
    build_cue_.reset();
    build_cue_picks_.reset();
    edited_cue_.reset();
    mark_preview_cue(std::nullopt);
    next_cue_.reset();
    reopen_after_clear_.reset();
}

// Without OBS the flag stays up, so a later call can still do the work. Once connected it is
// lowered before the other tests, so the attempt is made once even if there is nothing to open.
void CueDesk::reopen_open_cue() {
    if (!reopen_cue_flag_ || !obs_->is_connected()) return;
    reopen_cue_flag_ = false;
    if (cue_in_view(preview_cue())) return;
    const auto& model = *model_;
    if (model.active_rundown() >= model.rundowns.size()) return;
    const auto& cues = model.rundowns[model.active_rundown()].cues;
    const auto cue = std::ranges::find_if(cues, [](const Cue& c) { return !c.live_guests; });
    if (cue == cues.end()) return;
    const auto staged = preview_picks();
    // Opens the cue only if one of its picks is missing from Preview. With A and B in the cue,
    // Preview holding A, B and C is left alone, while Preview holding only A is restaged. A cue
    // without picks is not opened.
    const auto restage = std::ranges::any_of(
        cue->picks, [&](const CuePick& pick) { return std::ranges::find(staged, pick) == staged.end(); });
    if (restage) open_cue(cue->id);
}

void CueDesk::open_next_cue() {
    // The marker is emptied before the cue opens, so one request opens it once.
    if (auto next = std::exchange(next_cue_, std::nullopt)) open_cue(*next);
}

// The picks are read after the reopening, so they record what Preview holds at the end and not the
// cleared state.
void CueDesk::after_preview_clear() {
    if (auto reopen = std::exchange(reopen_after_clear_, std::nullopt)) open_cue(*reopen);
    if (build_cue_) build_cue_picks_ = preview_picks();
}

// True means the open build cue was dealt with here. With nothing on air it reopens at once;
// otherwise it waits in reopen_after_clear_ until after_preview_clear opens it, so the clear can't
// wipe it.
bool CueDesk::after_standby(bool nothing_on_air) {
    next_cue_.reset();
    if (hooks_->mode() != AppMode::Build || hooks_->tour_screens() || !build_cue_) return false;
    build_cue_picks_.reset();
    if (nothing_on_air)
        open_cue(*build_cue_);
    else
        reopen_after_clear_ = build_cue_;
    return true;
}

bool CueDesk::restage_cue_with_shot(const ShotId& shot) {
    auto& model = *model_;
    if (hooks_->mode() != AppMode::Show) return false;
    // The cue to show: the one on Program, else the one in Preview, else the first after it,
    // else the first that uses the shot (Live guests cues never).
    if (model.active_rundown() >= model.rundowns.size()) return false;
    const auto& cues = model.rundowns[model.active_rundown()].cues;
    auto uses = [&](const Cue& cue) { return !cue.live_guests && cue_picks_shot(model, cue, shot); };
    std::optional<std::size_t> chosen;
    const auto program_at = cue_position(program_cue());
    const auto preview_at = cue_position(preview_cue());
    if (program_at && uses(cues[*program_at]))
        chosen = program_at;
    else if (preview_at && uses(cues[*preview_at]))
        chosen = preview_at;
    // With Preview at index 2 of five cues this tries 3 and 4; the next loop then starts again
    // from the top. Both stop at the first match.
    for (std::size_t i = preview_at ? *preview_at + 1 : 0; !chosen && i < cues.size(); ++i)
        if (uses(cues[i])) chosen = i;
    for (std::size_t i = 0; !chosen && i < cues.size(); ++i)
        if (uses(cues[i])) chosen = i;
    if (!chosen) return false;

    const Cue& cue = cues[*chosen];
    const std::size_t number = *chosen + 1;
    if (hooks_->live_stage_active()) {
        // While the live stage is active the cue is only noted and the guests are put up; open_cue
        // is not called.
        live_guests_cue_ = cue.id;
        hooks_->stage_live_guests();
    } else {
        open_cue(cue.id);
    }
    // A group on air that uses the shot is put back in Preview with it.
    std::vector<ShotId> on_air_groups;
    // The ids are copied out first, so the loop below doesn't walk the desk's own lists while it
    // stages. The layout group goes in first and so is tried before the row groups.
    if (desk_->groups().program_layout_group) on_air_groups.push_back(*desk_->groups().program_layout_group);
    for (const auto& [n, id] : desk_->groups().program_row_groups) on_air_groups.push_back(id);
    for (const auto& id : on_air_groups) {
        const LayoutGroup* group = model.group_by_id(id);
        if (!group || !pick_uses_shot(model, {CuePick::Kind::Group, id}, shot)) continue;
        model.pin_group(id);
        for (const auto& pick : layout_group_picks(model, *group)) {
            if (!pick.shot) continue;
            const auto& shots = model.layers[pick.row].shots;
            auto index = std::find_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == *pick.shot; });
            // stage_shot wants the shot's place in its row, hence the search. A shot no longer in
            // that row is skipped, but the row is still staged for the group.
            if (index != shots.end()) desk_->stage_shot(pick.row, static_cast<std::size_t>(index - shots.begin()));
            desk_->stage_group_row(pick.row);
        }
        break;
    }
    const Shot* found = model.shot_by_id(shot);
    status(fmt::format("Cue {} is in Preview with {}: TAKE puts it on air.", number, found ? found->name : ""));
    return true;
}

}  // namespace app
