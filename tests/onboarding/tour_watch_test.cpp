// What ends a tour step: counters and sizes that grew since the step began, flags as they are now.
#include "app/onboarding/tour_watch.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using show::Until;
using Change = std::function<void(app::TourWatch&)>;

}  // namespace

// Checks tour_event_happened row by row against a watch that mixes counters kept in counted, sizes
// such as cues or media_files, and flags. The three events that hold while a flag is off or by
// default, show_mode, in_front and portrait_preview, are left to the next test.
TEST(TourWatch, EachEventByWhatMovesIt) {
    // Despite the array's name, the later rows set flags instead of raising a number. Two of them
    // set a pair: preflight_outputs needs the window open as well as its tab, and dest_setup sets
    // setup_once_per_site along with site_setup_open, where dest_show sets site_setup_open alone.
    const struct {
        Until event;
        Change change;
    } grows[] = {
        {Until::take, [](auto& w) { ++w.takes; }},
        {Until::group_selected, [](auto& w) { ++w.counted.groups_staged; }},
        {Until::group_made, [](auto& w) { ++w.layout_groups; }},
        {Until::part_filled, [](auto& w) { ++w.shots; }},
        {Until::title_added, [](auto& w) { ++w.titles; }},
        {Until::group_saved, [](auto& w) { ++w.counted.groups_saved; }},
        {Until::cue_added, [](auto& w) { ++w.cues; }},
        {Until::show_saved, [](auto& w) { ++w.counted.shows_saved; }},
        {Until::upload_tested, [](auto& w) { ++w.counted.upload_tests; }},
        {Until::cue_clicked, [](auto& w) { ++w.cues_opened; }},
        {Until::obs_shown, [](auto& w) { ++w.counted.obs_shown; }},
        {Until::site_picked, [](auto& w) { ++w.counted.sites_picked; }},
        {Until::site_selected, [](auto& w) { ++w.counted.sites_selected; }},
        {Until::lit_clicked, [](auto& w) { ++w.counted.lit_clicks; }},
        {Until::file_added, [](auto& w) { ++w.media_files; }},
        {Until::cue_renamed, [](auto& w) { ++w.counted.cue_renames; }},
        {Until::portrait_changed, [](auto& w) { ++w.counted.portrait_edits; }},
        {Until::test_ended, [](auto& w) { ++w.counted.tests_ended; }},
        {Until::preset_named, [](auto& w) { ++w.counted.presets_named; }},
        {Until::build_mode, [](auto& w) { w.build_mode = true; }},
        {Until::badge_on, [](auto& w) { w.badge_on = true; }},
        {Until::chooser_open, [](auto& w) { w.chooser_open = true; }},
        {Until::add_opened, [](auto& w) { w.add_open = true; }},
        {Until::preflight_open, [](auto& w) { w.preflight_open = true; }},
        {Until::preflight_outputs, [](auto& w) { w.preflight_open = w.preflight_streaming_tab = true; }},
        {Until::others_open, [](auto& w) { w.others_shown = true; }},
        {Until::dest_setup, [](auto& w) { w.site_setup_open = w.setup_once_per_site = true; }},
        {Until::dest_show, [](auto& w) { w.site_setup_open = true; }},
        {Until::portrait_program, [](auto& w) { w.portrait_shows_program = true; }},
    };
    app::TourWatch start;
    // Build mode has to be off for two rows: build_mode must begin unmet, and portrait_program
    // can't be met while Build mode is on.
    start.build_mode = false;
    start.focused = false;
    for (const auto& c : grows) {
        // A fresh copy for each row. It equals start until the change is applied, so the first
        // check sees no growth and no flag set.
        app::TourWatch now = start;
        EXPECT_FALSE(app::tour_event_happened(c.event, start, now)) << show::until::name(c.event) << " before";
        c.change(now);
        EXPECT_TRUE(app::tour_event_happened(c.event, start, now)) << show::until::name(c.event) << " after";
    }
}

// The comparison takes the watch from the step's start and the present one. Passing the same watch
// twice shows which events are true at once, without anything having moved.
TEST(TourWatch, FlagsAreReadAsTheyAreAndSomeEventsNeverEndAStep) {
    app::TourWatch start;
    start.build_mode = false;
    EXPECT_TRUE(app::tour_event_happened(Until::show_mode, start, start)) << "already in Show: done at once";
    // This test never sets focused, so the expectation also pins its default: a new watch counts
    // as being in front.
    EXPECT_TRUE(app::tour_event_happened(Until::in_front, start, start)) << "focused until told otherwise";
    start.counted.lit_clicks = 5;
    app::TourWatch fewer = start;
    // Both sides stand at 5, so this is the case without growth: 5 against 5 doesn't end the step,
    // although clicks were counted before it began.
    fewer.counted.lit_clicks = 5;
    EXPECT_FALSE(app::tour_event_happened(Until::lit_clicked, start, fewer)) << "only growth counts";

    // A counter has grown and several flags are on, yet neither event below may react, whatever
    // else happened.
    app::TourWatch everything = start;
    ++everything.takes;
    everything.build_mode = everything.preflight_open = everything.badge_on = true;
    EXPECT_FALSE(app::tour_event_happened(Until::next, start, everything));
    EXPECT_FALSE(app::tour_event_happened(Until::unknown, start, everything));

    // The portrait's two events are each other's negation, and Build mode counts as Preview.
    app::TourWatch portrait = start;
    // start has Build mode off, so here the portrait flag alone decides between the two events.
    portrait.portrait_shows_program = true;
    EXPECT_TRUE(app::tour_event_happened(Until::portrait_program, start, portrait));
    EXPECT_FALSE(app::tour_event_happened(Until::portrait_preview, start, portrait));
    // The flag still says Program, but Build mode overrules it and both answers swap. A step
    // waiting for portrait_program therefore needs Build mode off too.
    portrait.build_mode = true;
    EXPECT_FALSE(app::tour_event_happened(Until::portrait_program, start, portrait));
    EXPECT_TRUE(app::tour_event_happened(Until::portrait_preview, start, portrait));
    app::TourWatch other_tab = start;
    // The tab remembers its last choice while the window is closed, so preflight_open has to be on
    // as well.
    other_tab.preflight_streaming_tab = true;
    EXPECT_FALSE(app::tour_event_happened(Until::preflight_outputs, start, other_tab)) << "the window is closed";
}
