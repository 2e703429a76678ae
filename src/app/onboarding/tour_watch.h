#pragma once
// What a tour step waits for: a moment's counters, sizes and flags of the window, taken when the
// step begins and again each frame. A counter or size "grew" when it is above the step's start;
// a flag is read as it is now (a step whose flag already holds is done at once).
#include "show_records/tour.h"

#include <cstddef>
#include <cstdint>

namespace app {

// Counted by the operations that move them; only ever raised.
struct TourCounters {
    std::uint64_t groups_staged = 0;   // layout groups staged from a Build row
    std::uint64_t groups_saved = 0;    // layout groups saved from Preview
    std::uint64_t shows_saved = 0;     // shows written to disk
    std::uint64_t upload_tests = 0;    // upload tests started from Preflight
    std::uint64_t obs_shown = 0;       // OBS's window brought to the front by Show OBS
    std::uint64_t sites_picked = 0;    // streaming sites picked to set up
    std::uint64_t sites_selected = 0;  // sites selected for the show
    std::uint64_t lit_clicks = 0;      // clicks on the tour's lit area
    std::uint64_t cue_renames = 0;     // cue names changed
    std::uint64_t presets_named = 0;   // PTZ presets named
    std::uint64_t portrait_edits = 0;  // drags applied to the 9:16 portrait picture
    std::uint64_t tests_ended = 0;     // destination tests ended
};

struct TourWatch {
    TourCounters counted;
    std::uint64_t takes = 0;
    std::uint64_t cues_opened = 0;
    std::size_t layout_groups = 0;
    std::size_t shots = 0;   // over all rows
    std::size_t titles = 0;  // title shots over all rows
    std::size_t cues = 0;    // over all rundowns
    std::size_t media_files = 0;
    bool build_mode = false;
    bool badge_on = false;  // some badge row is on air
    bool chooser_open = false;
    bool add_open = false;
    bool preflight_open = false;
    bool preflight_streaming_tab = false;
    bool focused = true;
    bool site_setup_open = false;
    bool setup_once_per_site = false;  // the set-up shows its server, keys, page and limits
    bool others_shown = false;
    bool portrait_shows_program = false;
};

// Whether the step's event has happened between the watch at its start and now.
bool tour_event_happened(show::Until event, const TourWatch& start, const TourWatch& now);

}  // namespace app
