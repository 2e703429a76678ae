#pragma once
// The 9:16 twins of the two show scenes: "Korvane A · Portrait" and "Korvane B · Portrait",
// laid out in a 1080 × 1920 space from a plan the App works out for each side. A build creates
// the scene when it is missing, the picture and page inputs the plan asks for, claims, places,
// shows and orders the items, removes the rest, and tells the plugin which items need its
// sharper scale filter.
#include "obs/obs_handle.h"
#include "obs/portrait_scenes_plan.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace obs {

// The transform that puts an item of the given source size into its box, and whether it is
// drawn so much larger than its source that it wants the sharper scale filter.
struct PortraitPlacing {
    nlohmann::json transform;
    bool sharper = false;
};
PortraitPlacing place_portrait_item(const PortraitPlanItem& item, double source_width, double source_height);

// Builds one side's portrait scene from the plan. The retry flag is set when an item could not
// be made or placed yet (its source has no size), so the plan should be sent again later.
boost::asio::awaitable<obsws::Reply<bool>> build_portrait_scenes(obsws::Client& client, PortraitPlan plan, bool side);

// Queues the build on the scene-job queue (15 s); reports PortraitScenesSynced with the build's
// number (and a Log line on an OBS error, with retry set). Without a connection the plan is
// dropped silently.
void sync_portrait_scenes(ObsHandle& handle, bool side, PortraitPlan plan, std::uint64_t build);

}  // namespace obs
