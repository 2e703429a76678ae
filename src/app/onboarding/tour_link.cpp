// The window's side of the tour's tally: the counters the desks keep for their own operations,
// the show's growth counted as it is seen, and the window's flags, read from the desks that keep
// them.
#include "app/app.h"
#include "app/build/build_area.h"
#include "app/cues/cue_desk.h"
#include "app/going_live/destination_views.h"
#include "app/library/media_library.h"
#include "app/monitors/monitor_feeds.h"
#include "app/onboarding/onboarding.h"
#include "app/staging/staging_desk.h"

#include <algorithm>

namespace {

// Raises `counter` by how much `size` grew since `seen`, which then follows `size` either way:
// a shrink (a delete, a show put back) counts nothing and the next addition counts again.
void count_growth(std::uint64_t& counter, std::size_t& seen, std::size_t size) {
    if (size > seen) counter += size - seen;
    seen = size;
}

}  // namespace

app::TourTally App::tour_tally() {
    auto& t = tour_;
    const auto& show = *show_;
    std::size_t shots = 0, titles = 0, cues = 0;
    for (const auto& layer : show.layers) {
        shots += layer.shots.size();
        for (const auto& shot : layer.shots) titles += shot.source_type == show::SourceType::Title;
    }
    for (const auto& rundown : show.rundowns) cues += rundown.cues.size();
    count_growth(t.tally.groups_made, t.sizes.groups, show.layout_groups.size());
    count_growth(t.tally.parts_filled, t.sizes.shots, shots);
    count_growth(t.tally.titles_added, t.sizes.titles, titles);
    count_growth(t.tally.cues_added, t.sizes.cues, cues);
    if (library_) count_growth(t.tally.files_added, t.sizes.files, library_->show.listing.size());

    app::TourTally tally = t.tally;
    // Counted by the desks where they happen.
    tally.takes = staging_->take_state.take_count;
    tally.cues_clicked = cues_->cue_opens;
    tally.cues_renamed = cues_->cue_renames;
    tally.sites_picked = live_.site_selections;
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
    tally.preflight_open = windows_.preflight_open;
    tally.preflight_outputs = onboarding_ && onboarding_->preflight_tab == app::PreflightTab::Streaming;
    tally.in_front = frame_.focused;
    tally.portrait_program = monitors_ && monitors_->portrait_bus == 1 && mode_ != app::AppMode::Build;
    // The destinations panel: a site's set-up, on its once-per-site part or on this show's.
    const bool setup_open =
        live_.selected_destination && app::find_destination(settings_.destinations, *live_.selected_destination);
    tally.dest_setup = setup_open && live_.destination_setup_view;
    tally.dest_shown = setup_open && !live_.destination_setup_view;
    tally.others_open = app::other_sites_unfolded(live_.other_sites_unfolded, !site_entries().selected.empty());
    return tally;
}
