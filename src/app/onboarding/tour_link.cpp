// The window's side of the tour's tally: the counters the desks, the show and the library keep
// for their own operations, and the window's flags, read from the desks that keep them.
#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/build/build_area.h"
#include "app/cues/cue_desk.h"
#include "app/going_live/destination_views.h"
#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "app/monitors/monitor_feeds.h"
#include "app/onboarding/onboarding.h"
#include "app/staging/staging_desk.h"

#include <algorithm>

app::TourTally App::tour_tally() {
    auto& t = tour_;
    const auto& show = *show_;
    app::TourTally tally = t.tally;
    // Counted by the desks, the show and the library where they happen.
    tally.takes = staging_->take_state.take_count;
    tally.cues_clicked = cues_->cue_opens;
    tally.cues_renamed = cues_->cue_renames;
    tally.cues_added = cues_->cues_added;
    tally.groups_made = show.added.groups;
    tally.parts_filled = show.added.parts;
    tally.titles_added = show.added.titles;
    tally.files_added = library_desk().media_library().files_added;
    const auto& live = going_live_desk().going_live();
    tally.sites_picked = live.site_selections;
    tally.build_mode = mode_ == app::AppMode::Build;
    for (std::size_t row = 0; row < show.layers.size(); ++row)
        tally.badge_on = tally.badge_on ||
                         (show.layers[row].badge && row < show.program.rows.size() && show.program.rows[row].has_value());
    if (build_area_ && build_area_->desk) {
        const auto& build = build_area_->desk->state;
        tally.groups_selected = build.group_stagings;
        tally.groups_saved = build.group_saves;
        tally.chooser_open = build.group_chooser.open;
    }
    // The Add menu's entries are anchors of this frame only while it is open.
    tally.add_opened =
        std::ranges::any_of(t.anchors.all(), [](const auto& entry) { return entry.first.starts_with("add:"); });
    tally.preflight_open = main_windows_desk().windows().preflight_open;
    tally.preflight_outputs = onboarding_ && onboarding_->preflight_tab == app::PreflightTab::Streaming;
    tally.in_front = frame_.focused;
    tally.portrait_program = monitors_ && monitors_->portrait_bus == 1 && mode_ != app::AppMode::Build;
    // The destinations panel: a site's set-up, on its once-per-site part or on this show's.
    const bool setup_open =
        live.selected_destination && app::find_destination(settings_.destinations, *live.selected_destination);
    tally.dest_setup = setup_open && live.destination_setup_view;
    tally.dest_shown = setup_open && !live.destination_setup_view;
    tally.others_open =
        app::other_sites_unfolded(live.other_sites_unfolded, !going_live_desk().site_entries().selected.empty());
    return tally;
}
