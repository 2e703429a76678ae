#pragma once
// Carrying a scene plan out in OBS: visibility changes, then the restack.
#include "obs/scene_plan.h"
#include "obsws/client.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>

#include <string>
#include <vector>

namespace obs {

// Restacks `scene` into `order`. After every accepted move the companion plugin is asked for
// the current scenes (its answer is not used). The first refused request ends it.
boost::asio::awaitable<obsws::Reply<void>> restack(obsws::Client& client, std::string scene, std::vector<ItemId> order);

// The plan's hides, then its shows, as SetSceneItemEnabled requests for one batch.
std::vector<obsws::BatchRequest> visibility_requests(const std::string& scene, const ScenePlan& plan);

// Hides plan.hide, shows plan.show, then restacks to plan.order; the first failure ends it and
// what was done before it stays done.
boost::asio::awaitable<obsws::Reply<void>> apply_scene_plan(obsws::Client& client, std::string scene, ScenePlan plan);

}  // namespace obs
