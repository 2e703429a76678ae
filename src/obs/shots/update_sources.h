#pragma once
// Changes to shots that already exist in OBS, outside the scene-job queue: an edited shot's
// inputs renamed and its settings pushed again to chosen show scenes, and the source size of a
// freshly made item read back for placement arithmetic.
#include "obs/obs_handle.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/shot.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace obs {

// Renames the shot's inputs when its name changed (ShotInputNames), pushes its settings to the
// sides (0 "Korvane A", 1 "Korvane B") and reports ShotSourcesUpdated, or "update shot '{}': {}".
void update_shot_sources(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides);
// Reads the source size of the shot's item in a side (up to 8 tries, 100 ms apart) and reports
// it as TransformsApplied; silent when no size comes back or OBS is not connected.
void report_item_source_size(ObsHandle& obs, ShotId shot, std::uint8_t side, ItemId item);

// The task body of update_shot_sources.
boost::asio::awaitable<void> run_shot_sources_update(obsws::Client& client, UiEventSender events, ObsShot shot,
                                                     std::string kind, std::vector<std::uint8_t> sides,
                                                     CanvasSize canvas);
// The settings of an existing shot pushed again for the sides: its input settings, its sound
// and its look there. The first failure ends it.
boost::asio::awaitable<Outcome> push_existing_shot(obsws::Client& client, const ObsShot& shot, const std::string& kind,
                                                   const std::vector<std::uint8_t>& sides, CanvasSize canvas);

}  // namespace obs
