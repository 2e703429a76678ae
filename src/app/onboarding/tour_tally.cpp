#include "app/onboarding/tour_tally.h"

namespace app::until {

bool is_met(show::Until event, const TourTally& a, const TourTally& b) {
    using U = show::Until;
    switch (event) {
    case U::next:
    case U::unknown: return false;
    case U::take: return b.takes > a.takes;
    case U::group_selected: return b.groups_selected > a.groups_selected;
    case U::group_made: return b.groups_made > a.groups_made;
    case U::part_filled: return b.parts_filled > a.parts_filled;
    case U::title_added: return b.titles_added > a.titles_added;
    case U::group_saved: return b.groups_saved > a.groups_saved;
    case U::cue_added: return b.cues_added > a.cues_added;
    case U::show_saved: return b.shows_saved > a.shows_saved;
    case U::upload_tested: return b.uploads_tested > a.uploads_tested;
    case U::cue_clicked: return b.cues_clicked > a.cues_clicked;
    case U::obs_shown: return b.obs_shown > a.obs_shown;
    case U::site_picked: return b.sites_picked > a.sites_picked;
    case U::site_selected: return b.sites_selected > a.sites_selected;
    case U::lit_clicked: return b.lit_clicks > a.lit_clicks;
    case U::file_added: return b.files_added > a.files_added;
    case U::cue_renamed: return b.cues_renamed > a.cues_renamed;
    case U::portrait_changed: return b.portrait_changes > a.portrait_changes;
    case U::test_ended: return b.tests_ended > a.tests_ended;
    case U::preset_named: return b.presets_named > a.presets_named;
    case U::build_mode: return b.build_mode;
    case U::show_mode: return !b.build_mode;
    case U::badge_on: return b.badge_on;
    case U::chooser_open: return b.chooser_open;
    case U::add_opened: return b.add_opened;
    case U::preflight_open: return b.preflight_open;
    case U::preflight_outputs: return b.preflight_open && b.preflight_outputs;
    case U::in_front: return b.in_front;
    case U::dest_setup: return b.dest_setup;
    case U::others_open: return b.others_open;
    case U::dest_show: return b.dest_shown;
    case U::portrait_program: return b.portrait_program;
    case U::portrait_preview: return !b.portrait_program;
    }
    return false;
}

}  // namespace app::until
