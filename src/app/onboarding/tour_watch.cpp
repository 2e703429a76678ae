#include "app/onboarding/tour_watch.h"

namespace app {

bool tour_event_happened(show::Until event, const TourWatch& start, const TourWatch& now) {
    using U = show::Until;
    const auto& a = start.counted;
    const auto& b = now.counted;
    switch (event) {
    case U::next:
    case U::unknown: return false;
    case U::take: return now.takes > start.takes;
    case U::group_selected: return b.groups_staged > a.groups_staged;
    case U::group_made: return now.layout_groups > start.layout_groups;
    case U::part_filled: return now.shots > start.shots;
    case U::title_added: return now.titles > start.titles;
    case U::group_saved: return b.groups_saved > a.groups_saved;
    case U::cue_added: return now.cues > start.cues;
    case U::show_saved: return b.shows_saved > a.shows_saved;
    case U::upload_tested: return b.upload_tests > a.upload_tests;
    case U::cue_clicked: return now.cues_opened > start.cues_opened;
    case U::obs_shown: return b.obs_shown > a.obs_shown;
    case U::site_picked: return b.sites_picked > a.sites_picked;
    case U::site_selected: return b.sites_selected > a.sites_selected;
    case U::lit_clicked: return b.lit_clicks > a.lit_clicks;
    case U::file_added: return now.media_files > start.media_files;
    case U::cue_renamed: return b.cue_renames > a.cue_renames;
    case U::portrait_changed: return b.portrait_edits > a.portrait_edits;
    case U::test_ended: return b.tests_ended > a.tests_ended;
    case U::preset_named: return b.presets_named > a.presets_named;
    case U::build_mode: return now.build_mode;
    case U::show_mode: return !now.build_mode;
    case U::badge_on: return now.badge_on;
    case U::chooser_open: return now.chooser_open;
    case U::add_opened: return now.add_open;
    case U::preflight_open: return now.preflight_open;
    case U::in_front: return now.focused;
    case U::others_open: return now.others_shown;
    case U::preflight_outputs: return now.preflight_open && now.preflight_streaming_tab;
    case U::dest_setup: return now.site_setup_open && now.setup_once_per_site;
    case U::dest_show: return now.site_setup_open && !now.setup_once_per_site;
    case U::portrait_program: return now.portrait_shows_program && !now.build_mode;
    case U::portrait_preview: return !(now.portrait_shows_program && !now.build_mode);
    }
    return false;
}

}  // namespace app
