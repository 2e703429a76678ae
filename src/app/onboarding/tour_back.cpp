// The tour's Back: the show and the window's staging as a step began (kept at its forward
// entry), put back when the step is entered again by Back; what the show alone can't hold (the
// cue in Preview and on Program, the badges, the staged layout group) is queued and replayed one
// action at a time, each once its pictures are made in OBS.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/desk_hooks/build_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/monitor_port.h"
#include "app/onboarding/tour_cues.h"
#include "app/desk_hooks/staging_port.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// A badge counts only when Program has a filled row at the same index. With 5 layers and 3 Program
// rows, badges on layers 3 and 4 count as off.
bool some_badge_on_air(const app::ShowModel& show) {
    for (std::size_t row = 0; row < show.layers.size(); ++row)
        if (show.layers[row].badge && row < show.program().rows.size() && show.program().rows[row]) return true;
    return false;
}

// The snapshot keeps the group's position in layout_groups, and run_tour_action turns that
// position back into an id when the action runs. No selection and an id that isn't found both give
// nullopt, so no group is queued for them.
std::optional<std::size_t> group_index(const app::ShowModel& show, const std::optional<app::ShotId>& id) {
    if (!id) return std::nullopt;
    const auto found = std::ranges::find_if(show.layout_groups, [&](const app::LayoutGroup& g) { return g.id == *id; });
    if (found == show.layout_groups.end()) return std::nullopt;
    return static_cast<std::size_t>(found - show.layout_groups.begin());
}

// The group's parts whose shots OBS has not made yet keep it waiting.
bool group_ready(const app::ShowModel& show, const app::LayoutGroup& group) {
    // A part without a shot, or whose shot id isn't found, counts as ready, and so does a group
    // with no parts. Only a shot that exists but has no item_a yet holds the group back.
    return std::ranges::all_of(group.parts, [&](const app::GroupPart& part) {
        const auto* shot = part.shot ? show.shot_by_id(*part.shot) : nullptr;
        return !shot || shot->item_a.has_value();
    });
}

}  // namespace

// Reads state and changes nothing, so it serves three callers: a step's forward entry,
// tour_restore_step comparing then with now, and the Badges action checking whether anything is
// left to do.
app::TourSnapshot app::OnboardingDesk::project_file_json() const {
    const auto& show = show_;
    app::TourSnapshot snapshot;
    snapshot.selected_group = group_index(show, show.selected_group());
    try {
        snapshot.show_json = show_files_.project_file().to_compact_json();
    } catch (const std::exception&) {
        snapshot.show_json.clear();
    }
    // The cue is kept by name because the replay finds it again through tour_cue_named.
    if (const auto& cue = cues_.preview_cue())
        if (show.active_rundown() < show.rundowns.size())
            for (const auto& each : show.rundowns[show.active_rundown()].cues)
                if (each.id == *cue) snapshot.cue_name = each.name;
    snapshot.build_mode = context_.mode() == app::AppMode::Build;
    snapshot.badge_on = some_badge_on_air(show);
    // Badge rows are left out here, so a Program with only a badge on gives program_empty and
    // badge_on both true. tour_restore_step relies on this: it can clear Program and still queue
    // the badge.
    bool program_shows = false;
    for (std::size_t row = 0; row < show.layers.size() && row < show.program().rows.size(); ++row)
        program_shows = program_shows || (!show.layers[row].badge && show.program().rows[row]);
    const auto& groups = staging_.groups();
    snapshot.program_empty = !program_shows && groups.program_row_groups.empty() && !groups.program_layout_group;
    snapshot.portrait_shows_program = hooks_.monitors().portrait_bus() == 1;
    const bool chooser = hooks_.build_if_made() && hooks_.build_if_made()->group_chooser_open();
    // The Add menu's entries are noted as anchors starting with "add:", so finding one means the
    // menu is open. The card's Back passes over steps whose snapshot has popup_open.
    const bool add_menu = std::ranges::any_of(tour_.anchors.all(), [](const auto& entry) { return entry.first.starts_with("add:"); });
    snapshot.popup_open = chooser || add_menu;
    return snapshot;
}

// The show goes back first, then mode and portrait bus at once. What needs OBS to catch up goes
// into tour_.replay, which run_tour_step works off over later frames. The queue's order matters:
// cue, take, badges, group.
void app::OnboardingDesk::tour_restore_step(const app::TourSnapshot& snapshot) {
    const auto now_state = project_file_json();
    bool replaced = false;
    if (now_state.show_json != snapshot.show_json) {
        replaced = true;
        auto document = show::ProjectFile::from_text(snapshot.show_json);
        if (!document) context_.set_status(fmt::format("Back couldn't read the step's show: {}", document.error()), true);
        else tour_back(std::move(*document));
    }
    if ((context_.mode() == app::AppMode::Build) != snapshot.build_mode) hooks_.set_build_mode(snapshot.build_mode);
    hooks_.show_portrait_bus(snapshot.portrait_shows_program ? 1 : 0);

    auto& queue = tour_.replay;
    bool cleared = false;
    // Program is cleared only when the show text is unchanged. The 1200 ms wait holds the queue
    // back, and once it has passed run_tour_step takes a new baseline, so the clearing isn't
    // counted as the operator's work.
    if (!replaced && snapshot.program_empty && !now_state.program_empty) {
        staging_.clear_to_standby();
        cues_.mark_preview_cue(std::nullopt);
        cues_.forget_next_cue();
        tour_.replay_not_before = context_.now() + 1200ms;
        cleared = true;
    }
    // A replaced show counts as having no cue open, so the step's cue is queued even if the same
    // name was open before. With the show unchanged and the same cue in Preview, neither Cue nor
    // Take is queued.
    const auto cue_now = replaced ? std::nullopt : now_state.cue_name;
    if (!cleared && snapshot.cue_name && snapshot.cue_name != cue_now) {
        queue.push_back({app::TourAction::Kind::Cue, *snapshot.cue_name});
        queue.push_back({app::TourAction::Kind::Take});
    }
    // After a clear or a replaced show the badges count as off, so they are queued only if the
    // step had them on. Otherwise any difference is queued, including on now but off at the step.
    const bool badge_now = replaced ? false : now_state.badge_on;
    if (cleared ? snapshot.badge_on : snapshot.badge_on != badge_now)
        queue.push_back({app::TourAction::Kind::Badges, {}, snapshot.badge_on});
    // The group is queued last so that the Take before it can't act on it.
    if (snapshot.selected_group && (replaced || now_state.selected_group != snapshot.selected_group))
        queue.push_back({app::TourAction::Kind::Group, {}, false, *snapshot.selected_group});
}

void app::OnboardingDesk::tour_back(show::ProjectFile document) {
    auto& show = show_;
    // Rows the step's show lacks go, their shots out of OBS with them.
    for (std::size_t row = document.layers.size(); row < show.layers.size(); ++row)
        for (const auto& shot : show.layers[row].shots) show.remove_shot_from_obs(shot);
    // This must follow the loop above, which still needs the dropped layers' shots, and come
    // before document is moved from below. Going from 5 layers to 3, the loop handles rows 3 and
    // 4.
    show.truncate_layers(document.layers.size());
    // The tour runs on: its state is kept aside while the step's show is put back, and the
    // opening's clean-ups (unused shots, shared clips) leave the restored show as it was.
    auto kept = std::exchange(tour_, app::TourState{});
    auto kept_steps = show_files_.show_file().tour;
    const bool kept_screens = show_files_.show_file().tour_current_screens;
    // The blank state starts from the present tally, so whatever is counted during the restore
    // adds to it. The sum is copied into kept before kept replaces tour_, or those counts would be
    // lost.
    tour_.tally = kept.tally;
    show_files_.begin_restoring_tour_step();
    std::optional<std::filesystem::path> path;
    if (show_files_.show_name() && *show_files_.show_name() != "Untitled" && context_.settings().last_show_path) path = *context_.settings().last_show_path;
    try {
        show_files_.apply_show_content(std::move(document), path);
    } catch (const std::exception& e) {
        // A failure is only reported. The lines after it still run, so the tour state comes back
        // and the restoring mode is ended either way.
        context_.set_status(fmt::format("Back couldn't put the step's show back: {}", e.what()), true);
    }
    kept.tally = tour_.tally;
    tour_ = std::move(kept);
    show_files_.end_restoring_tour_step(std::move(kept_steps), kept_screens);
    show_files_.keep_saved_show_text();
}

// Only picks of a group can hold a cue back. A pick whose group isn't found is passed over, so it
// can't block the replay or a step's own cue.
bool app::OnboardingDesk::tour_cue_ready(const app::Cue& cue) const {
    const auto& show = show_;
    for (const auto& pick : cue.picks)
        if (pick.kind == app::CuePick::Kind::Group)
            if (const auto* group = show.group_by_id(pick.id); group && !group_ready(show, *group)) return false;
    return true;
}

// True means the action is finished and leaves the queue, while false keeps it at the front to be
// tried again on a later frame. A cue or group that no longer exists therefore answers true, or
// the tour would wait on it for good. Each replay_not_before set here delays the next action.
bool app::OnboardingDesk::run_tour_action(const app::TourAction& action) {
    using Kind = app::TourAction::Kind;
    auto& show = show_;
    switch (action.kind) {
    case Kind::Cue: {
        const auto* found = app::tour_cue_named(show, action.cue);
        if (!found) return true;
        if (!tour_cue_ready(*found)) return false;
        cues_.open_cue(found->id);
        tour_.replay_not_before = context_.now() + 700ms;
        return true;
    }
    case Kind::Take:
        staging_.take_now();
        tour_.replay_not_before = context_.now() + 1500ms;
        return true;
    case Kind::Badges:
        // Checked again at this point because the cue and Take replayed before it may already have
        // changed the badges.
        if (project_file_json().badge_on != action.on) staging_.restart_badge_layers();
        tour_.replay_not_before = context_.now() + 900ms;
        return true;
    case Kind::Group: {
        if (action.group >= show.layout_groups.size()) return true;
        const auto& group = show.layout_groups[action.group];
        if (!group_ready(show, group)) return false;
        staging_.stage_layout_group(group.id);
        tour_.replay_not_before = context_.now() + 700ms;
        return true;
    }
    }
    return true;
}
