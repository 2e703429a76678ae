// The window's side of the tour's tally: the counters the desks, the show and the library keep
// for their own operations, and the window's flags, read from the desks that keep them.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/desk_hooks/build_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/media_library_state.h"
#include "app/desk_hooks/monitor_port.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/staging_port.h"

#include <algorithm>

app::TourTally app::OnboardingDesk::tour_tally() {
    auto& t = tour_;
    const auto& show = show_;
    app::TourTally tally = t.tally;
    // Counted by the desks, the show and the library where they happen.
    tally.takes = staging_.take_state().take_count;
    tally.cues_clicked = cues_.cue_opens();
    tally.cues_renamed = cues_.cue_renames();
    tally.cues_added = cues_.cues_added();
    tally.groups_made = show.added().groups;
    tally.parts_filled = show.added().parts;
    tally.titles_added = show.added().titles;
    tally.files_added = library_.media_library().files_added;
    tally.build_mode = context_.mode() == app::AppMode::Build;
    for (std::size_t row = 0; row < show.layers.size(); ++row)
        tally.badge_on = tally.badge_on ||
                         (show.layers[row].badge && row < show.program().rows.size() && show.program().rows[row].has_value());
    if (hooks_.build_if_made()) {
        const auto& build = *hooks_.build_if_made();
        tally.groups_selected = build.group_stagings();
        tally.groups_saved = build.group_saves();
        tally.chooser_open = build.group_chooser_open();
    }
    // The Add menu's entries are anchors of this frame only while it is open.
    tally.add_opened =
        std::ranges::any_of(t.anchors.all(), [](const auto& entry) { return entry.first.starts_with("add:"); });
    tally.preflight_open = main_windows_.windows().preflight_open;
    tally.preflight_outputs = onboarding_ && onboarding_->preflight_tab == app::PreflightTab::Streaming;
    tally.in_front = hooks_.window_focused();
    tally.portrait_program = hooks_.monitors().portrait_bus() == 1 && context_.mode() != app::AppMode::Build;
    // The destinations panel and its sites, as going live keeps them.
    hooks_.going_live_tally(tally);
    return tally;
}
