#pragma once
// Tools › "⟳ Resync all shots to OBS": every shot that plays a file gets its settings pushed to
// OBS again, except those on Program, whose settings could reload a clip on air. Every web page
// the page host shows, on air too, runs again where it ended and has OBS's inputs pointed at it.
#include "show_records/live/layers.h"
#include "obs/shot_input_settings.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace app {

class ShowModel;

// The settings pushed by a resync, in this order.
inline const std::vector<std::string> resync_fields = {"looping", "hold_last_frame", "volume", "muted", "monitoring"};

struct ResyncPlan {
    std::set<std::string> on_air;               // OBS input names of the shots on Program
    std::vector<obs::ShotInputSettings> shots;  // in row and shot order, one per shot
    std::vector<Shot> pages;                    // the web pages and scrolling words, as sent to OBS
};
ResyncPlan resync_plan(const ShowModel& show);

// "Resynced {} shot(s) to OBS", with " — skipped {} on air" when something is on Program.
std::string resync_status(std::size_t resynced, std::size_t on_air);
// The shots on Program the resync left alone: all but the pages it took.
std::size_t skipped_on_air(const std::set<std::string>& on_air, const std::set<std::string>& pages_taken);

}  // namespace app
