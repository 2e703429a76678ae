// What ends a tour step: a counter that grew since the step began, or a flag as it is now.
#include "app/onboarding/tour_tally.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using show::Until;
using Change = std::function<void(app::TourTally&)>;

}  // namespace

// Each event of the table, unmet at the baseline and met once the one thing it names moved.
TEST(TourTally, EachEventByWhatMovesIt) {
    // Each row pairs an event with the smallest change that should end a step waiting for it. Most
    // rows raise a counter or switch on a flag; show_mode and portrait_preview are met by a flag
    // that is off, and preflight_outputs needs two flags at once.
    const struct {
        Until event;
        Change change;
    } table[] = {
        {Until::take, [](auto& t) { ++t.takes; }},
        {Until::group_selected, [](auto& t) { ++t.groups_selected; }},
        {Until::group_made, [](auto& t) { ++t.groups_made; }},
        {Until::part_filled, [](auto& t) { ++t.parts_filled; }},
        {Until::title_added, [](auto& t) { ++t.titles_added; }},
        {Until::group_saved, [](auto& t) { ++t.groups_saved; }},
        {Until::cue_added, [](auto& t) { ++t.cues_added; }},
        {Until::show_saved, [](auto& t) { ++t.shows_saved; }},
        {Until::upload_tested, [](auto& t) { ++t.uploads_tested; }},
        {Until::cue_clicked, [](auto& t) { ++t.cues_clicked; }},
        {Until::obs_shown, [](auto& t) { ++t.obs_shown; }},
        {Until::site_picked, [](auto& t) { ++t.sites_picked; }},
        {Until::site_selected, [](auto& t) { ++t.sites_selected; }},
        {Until::lit_clicked, [](auto& t) { ++t.lit_clicks; }},
        {Until::file_added, [](auto& t) { ++t.files_added; }},
        {Until::cue_renamed, [](auto& t) { ++t.cues_renamed; }},
        {Until::portrait_changed, [](auto& t) { ++t.portrait_changes; }},
        {Until::test_ended, [](auto& t) { ++t.tests_ended; }},
        {Until::preset_named, [](auto& t) { ++t.presets_named; }},
        {Until::build_mode, [](auto& t) { t.build_mode = true; }},
        {Until::show_mode, [](auto& t) { t.build_mode = false; }},
        {Until::badge_on, [](auto& t) { t.badge_on = true; }},
        {Until::chooser_open, [](auto& t) { t.chooser_open = true; }},
        {Until::add_opened, [](auto& t) { t.add_opened = true; }},
        {Until::preflight_open, [](auto& t) { t.preflight_open = true; }},
        {Until::preflight_outputs, [](auto& t) { t.preflight_open = t.preflight_outputs = true; }},
        {Until::in_front, [](auto& t) { t.in_front = true; }},
        {Until::dest_setup, [](auto& t) { t.dest_setup = true; }},
        {Until::others_open, [](auto& t) { t.others_open = true; }},
        {Until::dest_show, [](auto& t) { t.dest_shown = true; }},
        {Until::portrait_program, [](auto& t) { t.portrait_program = true; }},
        {Until::portrait_preview, [](auto& t) { t.portrait_program = false; }},
    };
    // A baseline where every counter already stands at 3 and every flag is the unmet way.
    app::TourTally baseline;
    // Starting at 3 instead of 0 shows that counters are compared with the baseline: 3 against 3
    // is unmet and 4 against 3 is met. A check for a counter above zero would already pass before
    // the change.
    baseline.takes = baseline.groups_selected = baseline.groups_made = baseline.parts_filled = baseline.titles_added =
        baseline.groups_saved = baseline.cues_added = baseline.shows_saved = baseline.uploads_tested =
            baseline.cues_clicked = baseline.obs_shown = baseline.sites_picked = baseline.sites_selected =
                baseline.lit_clicks = baseline.files_added = baseline.cues_renamed = baseline.portrait_changes =
                    baseline.tests_ended = baseline.presets_named = 3;
    for (const auto& row : table) {
        // Every row starts from a fresh copy, so a change made for one event can't satisfy a later
        // one.
        app::TourTally unmet = baseline;
        // Cleared explicitly so that the in_front row begins unmet.
        unmet.in_front = false;
        // show_mode holds whenever Build mode is off, so its row has to start with Build mode on;
        // the others start with it off.
        unmet.build_mode = row.event == Until::show_mode;
        // The same reversal for the portrait: portrait_preview is met by this flag being off, so
        // just its own row starts with it on.
        unmet.portrait_program = row.event == Until::portrait_preview;
        // The same tally serves as baseline and as present state. No counter has grown, so a true
        // result here would mean that a flag was already in its met position.
        EXPECT_FALSE(app::until::is_met(row.event, unmet, unmet)) << show::until::name(row.event) << " before";
        // The unmet copy stays untouched as the baseline while the row's change goes to this
        // second copy.
        app::TourTally now = unmet;
        row.change(now);
        EXPECT_TRUE(app::until::is_met(row.event, unmet, now)) << show::until::name(row.event) << " after";
    }
    // The 34 events less the two that never end a step leave 32 rows. The total is written out by
    // hand, so a new event needs both its row above and a higher number here.
    EXPECT_EQ(std::size(table), 34u - 2u) << "every event but next and unknown";
}

// Flags and counters are read differently: a flag is taken from the present state alone, so a step
// can be over the moment it begins, while a counter needs growth since the baseline.
TEST(TourTally, FlagsAreReadAsTheyAreNowAndSomeEventsNeverEndAStep) {
    app::TourTally baseline;
    EXPECT_TRUE(app::until::is_met(Until::show_mode, baseline, baseline)) << "already in Show: done at once";
    app::TourTally build = baseline;
    build.build_mode = true;
    EXPECT_TRUE(app::until::is_met(Until::build_mode, build, build)) << "already in Build: done at once";
    // Build mode is on in the baseline and off now. The present state decides, so the event isn't
    // met.
    EXPECT_FALSE(app::until::is_met(Until::build_mode, build, baseline)) << "the baseline's flags are not read";

    // "preflight_outputs" wants the window open: the tab alone, from an earlier visit, is not enough.
    app::TourTally tab_left = baseline;
    // Just the tab flag is set and preflight_open stays off, which is half of what the event asks
    // for.
    tab_left.preflight_outputs = true;
    EXPECT_FALSE(app::until::is_met(Until::preflight_outputs, baseline, tab_left));

    // Counters well above the baseline and several flags on: neither next nor unknown reacts to
    // any of it, so a step waiting for one of them can't be ended through is_met.
    app::TourTally everything = baseline;
    everything.takes = everything.lit_clicks = 9;
    everything.build_mode = everything.preflight_open = everything.badge_on = true;
    EXPECT_FALSE(app::until::is_met(Until::next, baseline, everything));
    EXPECT_FALSE(app::until::is_met(Until::unknown, baseline, everything));
}
