// The one way the main window changes between Show and Build: leaving Build drops what only
// made sense while editing; entering it opens the operator's cue for editing unless that would
// disturb what is on air.
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/ui/picture_editors.h"
#include "app/controllers.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/desk_hooks/cue_port.h"

#include "app/build/build_area.h"
#include "app/build/build_desk.h"
#include "app/build/build_entry.h"
#include "app/show/capture_counts.h"
#include "app/show/capture_targets.h"
#include "diagnostics/log.h"
#include "obs/obs_device_lists.h"

#include <fmt/format.h>

#include <utility>

namespace app {

// Works on cues by id and never changes the rundown. `needs_restage` is called without a check, so
// it must hold a callable, and it may be asked about the same cue more than once in a call.
BuildEntryCue build_entry_cue(const std::vector<Cue>* rundown, const std::optional<ShotId>& preview_cue,
                              const std::optional<ShotId>& program_cue,
                              const std::function<bool(const ShotId&)>& needs_restage) {
    // Gives null for a missing rundown, an unset id or an id that is not in this rundown, so
    // callers need one null test. The pointer points into the rundown's own vector.
    auto find = [&](const std::optional<ShotId>& id) -> const Cue* {
        if (!rundown || !id) return nullptr;
        for (const auto& cue : *rundown)
            if (cue.id == *id) return &cue;
        return nullptr;
    };
    // The null test comes first, so a failed lookup can go straight in. A cue with live guests is
    // passed over without asking `needs_restage`.
    auto free_cue = [&](const Cue* cue) { return cue && !cue->live_guests && !needs_restage(cue->id); };
    std::optional<ShotId> candidate;
    // Preview is tried before program, then the rundown in its order. With cues A, B, C, where A
    // is in preview and needs a restage and B has live guests, the candidate is C.
    if (free_cue(find(preview_cue))) candidate = preview_cue;
    else if (free_cue(find(program_cue))) candidate = program_cue;
    else if (rundown)
        for (const auto& cue : *rundown)
            if (free_cue(&cue)) {
                candidate = cue.id;
                break;
            }
    const std::optional<ShotId> current = preview_cue ? preview_cue : program_cue;
    // No status when nothing was in preview or program, or when the operator's own cue is the one
    // to open.
    if (!current || (candidate && *candidate == *current)) return {candidate, std::nullopt};
    // A current cue can also be passed over for its live guests or for not being in this rundown;
    // the "on air" text is kept for one that needs a restage.
    if (!needs_restage(*current)) return {candidate, std::nullopt};
    const Cue* on_air = find(current);
    const std::string name = on_air ? on_air->name : std::string();
    if (!candidate) return {std::nullopt, fmt::format("\"{}\" is on air: Build opens it once another cue is up.", name)};
    const Cue* opened = find(candidate);
    return {candidate, fmt::format("\"{}\" is on air: Build opened on \"{}\".", name, opened ? opened->name : "")};
}

void BuildDesk::set_build_mode(bool build) {
    // Asking for the mode already set must do nothing: a second entry would overwrite the
    // remembered portrait monitor state and open a cue again.
    if (build == (context().mode() == AppMode::Build)) return;
    auto& model = *model_;
    if (!build) {
        drop_open_build_edits();
        model.clear_selection();
        hooks_->set_mode(AppMode::Show);
        state_.build_floats = false;
        // Puts the portrait monitor back as it was recorded on entry.
        hooks_->set_portrait_monitor_open(main_windows_desk().windows().portrait_monitor_before_build);
        return;
    }
    model.clear_selection();
    desk_->end_group_edits_for_build();
    hooks_->set_mode(AppMode::Build);
    main_windows_desk().keep_portrait_monitor_before_build(hooks_->portrait_monitor_open());
    hooks_->show_preview_shape(app::PreviewShape::Both);
    if (hooks_->side_tab() == app::SideTab::Looks) hooks_->set_side_tab(SideTab::Library);
    // The active index may lie past the end, as with no rundowns at all; the null pointer then
    // stands for "no rundown".
    const std::vector<app::Cue>* rundown =
        model.active_rundown() < model.rundowns.size() ? &model.rundowns[model.active_rundown()].cues : nullptr;
    auto& cue_desk = cues();
    auto choice = app::build_entry_cue(rundown, cue_desk.preview_cue(), cue_desk.program_cue(),
                                       [&](const app::ShotId& id) { return cue_desk.cue_click_needs_restage(id); });
    // Status and cue are independent: the text may come with a cue to open or with none.
    if (choice.status) context().say(*choice.status);
    if (choice.open) cue_desk.open_cue(*choice.open);
}

void BuildDesk::drop_open_build_edits() {
    model_->drop_draft();
    hooks_->close_pip_picture();
}

void BuildDesk::capture_upkeep() {
    const bool connected = context().obs_control().is_connected();
    const bool displays_listed = obs_connection_desk().obs_facts().capture_displays.has_value();
    // The count is passed as a function beside the revision and the two connection flags; an empty
    // result ends the upkeep here.
    const auto changed = obs_connection_desk().changed_capture_counts(
        model_->revision(), {connected, displays_listed},
        [&] { return app::count_captures(model_->layers, connected, displays_listed); });
    if (!changed) return;
    const auto& counts = *changed;
    // Comes before the connection check because it works from the window list already held, not
    // from a new request to OBS.
    if (counts.rematch > 0) rematch_capture_windows();
    auto* handle = context().obs_control().handle();
    if (!connected || !handle) return;
    // A rematch also asks for a new window list, even when `need_windows` is 0.
    if (counts.rematch > 0 || counts.need_windows > 0) {
        area_->window_list_asked = true;
        obs::probe_window_capture(*handle);
    }
    if (counts.need_displays > 0) {
        area_->display_list_asked = true;
        obs::list_displays(*handle);
    }
}

void BuildDesk::rematch_capture_windows() {
    // Without a window list there is nothing to match against, so the model is left alone.
    if (!obs_connection_desk().obs_facts().capture_windows) return;
    for (const auto& [shot, window] : app::take_capture_windows(*model_, *obs_connection_desk().obs_facts().capture_windows))
        diagnostics::log(fmt::format("[capture] '{}' found its window again: {}", shot, window));
}

// Only the window's desk has a cue desk behind it; a desk drawn without the window (the developer
// tool, the panels alone) builds no cue, and the group just waits for OBS.
void BuildDesk::cue_holds_waiting_group(const ShotId& group) {
    if (window_) cues().take_waiting_group(group);
}

}  // namespace app
