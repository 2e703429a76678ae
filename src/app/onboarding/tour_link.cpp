// The window's side of the tour's watch: the counters, sizes and flags a step waits for, read from
// the desks that keep them.
#include "app/app.h"
#include "app/build/build_area.h"
#include "app/cues/cue_desk.h"
#include "app/going_live/destination_views.h"
#include "app/library/media_library.h"
#include "app/monitors/monitor_feeds.h"
#include "app/onboarding/onboarding.h"
#include "app/staging/staging_desk.h"

#include <algorithm>

app::TourWatch App::tour_watch() const {
    app::TourWatch watch;
    watch.counted = tour_.counted;
    watch.takes = staging_->take_state.take_count;
    watch.cues_opened = cues_->cue_opens;
    watch.counted.cue_renames = cues_->cue_renames;
    const auto& show = *show_;
    watch.layout_groups = show.layout_groups.size();
    for (std::size_t row = 0; row < show.layers.size(); ++row) {
        const auto& layer = show.layers[row];
        watch.shots += layer.shots.size();
        for (const auto& shot : layer.shots) watch.titles += shot.source_type == show::SourceType::Title;
        const bool on_air = row < show.program.rows.size() && show.program.rows[row].has_value();
        watch.badge_on = watch.badge_on || (layer.badge && on_air);
    }
    for (const auto& rundown : show.rundowns) watch.cues += rundown.cues.size();
    if (library_) watch.media_files = library_->show.listing.size();
    watch.build_mode = mode_ == app::AppMode::Build;
    if (build_area_ && build_area_->desk) {
        // The rows panel counts the groups it stages and saves.
        const auto& build = build_area_->desk->state;
        watch.counted.groups_staged = build.group_stagings;
        watch.counted.groups_saved = build.group_saves;
        watch.chooser_open = build.group_chooser.open;
    }
    // The Add menu's entries are anchors of this frame only while it is open.
    watch.add_open = std::ranges::any_of(tour_.anchors.all(),
                                         [](const auto& entry) { return entry.first.starts_with("add:"); });
    watch.preflight_open = windows_.preflight_open;
    watch.preflight_streaming_tab = onboarding_ && onboarding_->preflight_tab == app::PreflightTab::Streaming;
    watch.focused = frame_.focused;
    watch.portrait_shows_program = monitors_ && monitors_->portrait_bus == 1;
    // The destinations panel: a site picked and its set-up, on its once-per-site part or not.
    watch.counted.sites_picked = live_.site_selections;
    watch.site_setup_open =
        live_.selected_destination && app::find_destination(settings_.destinations, *live_.selected_destination);
    watch.setup_once_per_site = watch.site_setup_open && live_.destination_setup_view;
    watch.others_shown = app::other_sites_unfolded(live_.other_sites_unfolded, !site_entries().selected.empty());
    return watch;
}
