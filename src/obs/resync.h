#pragma once
// Putting the show back after every connection: each shot is compared with what OBS holds; a shot
// whose inputs are gone is rebuilt, a staged shot has its settings pushed again, and when this
// connection started OBS (which then restored its own saved scene state) every item is set to
// exactly what Program and Preview call for. One summary line says what was done.
//
// A failed settings push is counted apart from the good ones ("resynced 3 shots (1 failed)"), so
// the summary never reports a failure as done; the error itself is reported on its own too.
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace obs {

// One change of an item's visibility: scene side (false "Korvane A"), item, enabled.
struct ItemEntry {
    bool side_b = false;
    ItemId item = 0;
    bool enabled = false;
    auto operator<=>(const ItemEntry&) const = default;
};

// The visibility a shot's items should have. "Korvane A" shows the shot when it is in Preview
// while B is on Program, else when it is on Program; "Korvane B" the other way round. With
// `all_items` every known item is listed with its scene's state; without, only those to show.
std::vector<ItemEntry> scene_item_entries(const ObsShot& shot, bool program_is_b, bool on_program, bool in_preview,
                                          bool all_items);

struct ResyncInputs {
    std::vector<ObsShot> shots;
    std::set<ShotId> program_ids;
    std::set<ShotId> preview_ids;
    // Clips in Preview that stood paused when OBS was lost, each at its play position (ms): put
    // back paused there, where the others play from their in points.
    std::map<ShotId, std::uint64_t> paused_clips;
    bool launched_by_us = false;
    bool program_is_b = false;
    CanvasSize canvas;
    InputKinds kinds;
    // A restarted Korvane: what OBS shows is read back last, before LevelsRestored, so the
    // stagings take it before they are pushed again.
    bool read_back = false;
    std::shared_ptr<SceneJobCount> scene_jobs = make_scene_job_count();
    // The handle whose page host shows the web pages of an OBS without a browser source: each such
    // shot's page is opened for this connection and its inputs pointed at it. None: they are refused.
    ObsHandle* pages = nullptr;
};

struct ResyncCounts {
    std::size_t rebuilt = 0;
    std::size_t resynced = 0;
    std::size_t resync_failed = 0;  // of `resynced`, the pushes that failed
    std::size_t put_back = 0;
};

// "recovered 1 shot, resynced 3 shots (1 failed) after reconnecting to OBS.", or none when nothing
// was done. (The time it took goes to the log.)
std::optional<std::string> resync_summary(const ResyncCounts& counts);

// The task body: ShotCreated per rebuilt shot, Error per failed push, the summary, with
// `read_back` the scenes read back (StagingsReadBack), then LevelsRestored. Ends silently when
// OBS's input list can't be read.
boost::asio::awaitable<void> resync_show(ClientRef client, UiEventSender events, ResyncInputs in);

// Queues the resync as a scene job, with the handle's program side, canvas and input kinds;
// nothing without a connection.
void resync_after_connect(ObsHandle& obs, std::vector<ObsShot> shots, std::set<ShotId> program_ids,
                          std::set<ShotId> preview_ids, bool launched_by_us, bool read_back = false,
                          std::map<ShotId, std::uint64_t> paused_clips = {});

}  // namespace obs
