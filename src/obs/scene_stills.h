#pragma once
// Stills of a show scene: a JPEG of what "Korvane A" or "Korvane B" renders, taken once the
// shots expected there have a picture (or after 4 s), for the rundown sheet.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <vector>

namespace obs {

// A shot expected in the scene and its item there.
struct ExpectedShot {
    ShotId shot{};
    ItemId item = 0;
};

// The expected shots whose items report no source size yet; a failed look counts as loaded.
boost::asio::awaitable<std::vector<ShotId>> shots_still_loading(obsws::Client& client, std::string scene,
                                                                const std::vector<ExpectedShot>& expected);

// Queues the still as a 15 s scene job that ends with exactly one SceneFrame carrying
// `request`; with no client the SceneFrame (no picture) is sent at once.
void capture_scene_frame(ObsHandle& obs, std::uint64_t request, bool scene_is_b, std::vector<ExpectedShot> expected);

}  // namespace obs
