#pragma once
// What a tour step waits for: the operator's doings counted since the program started, and a few
// flags of how the window is now. A step keeps the tally as it opens; its event has happened
// when the counter it names grew since, or when the flag it names holds now (a step whose flag
// already holds is done at once).
#include "show_records/tour.h"

#include <cstdint>

namespace app {

struct TourTally {
    // Counters, only ever raised, each by the operation it names.
    std::uint64_t takes = 0;
    std::uint64_t groups_selected = 0;  // layout groups staged from a Build row
    std::uint64_t groups_made = 0;
    std::uint64_t parts_filled = 0;     // parts the operator filled with a shot, source or file
    std::uint64_t titles_added = 0;
    std::uint64_t groups_saved = 0;     // layout groups saved from Preview
    std::uint64_t cues_added = 0;
    std::uint64_t shows_saved = 0;      // shows written to disk
    std::uint64_t uploads_tested = 0;   // upload tests started from Preflight
    std::uint64_t cues_clicked = 0;     // cues opened
    std::uint64_t obs_shown = 0;        // OBS's window brought to the front by Show OBS
    std::uint64_t sites_picked = 0;     // streaming sites picked to set up
    std::uint64_t sites_selected = 0;   // sites selected for the show
    std::uint64_t lit_clicks = 0;       // clicks on the tour's lit area
    std::uint64_t files_added = 0;      // files added to the show's media
    std::uint64_t cues_renamed = 0;
    std::uint64_t portrait_changes = 0; // drags applied to the 9:16 portrait picture
    std::uint64_t tests_ended = 0;      // destination tests ended
    std::uint64_t presets_named = 0;    // PTZ presets named
    // Flags, as the window is now.
    bool build_mode = false;
    bool badge_on = false;  // some badge row is on air
    bool chooser_open = false;
    bool add_opened = false;
    bool preflight_open = false;
    bool preflight_outputs = false;  // Preflight's Streaming tab is the one shown
    bool in_front = true;            // the main window has the focus
    bool dest_setup = false;         // a site's set-up shows its once-per-site part
    bool dest_shown = false;         // a site's set-up shows its part for this show
    bool others_open = false;        // the other sites are unfolded
    bool portrait_program = false;   // the 9:16 monitor shows Program, in Show mode
};

namespace until {
// Whether the step's event has happened: a counted event when its counter is above the
// baseline's, a state event when the flag holds now (the baseline's flags are not read).
bool is_met(show::Until event, const TourTally& baseline, const TourTally& now);
}  // namespace until

}  // namespace app
