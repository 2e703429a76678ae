/*
 * Ends a live move by setting an input's crop filter to a window of the source and switching the
 * crop and scale filters on, or by switching both off when no window is given. Each call takes a
 * number from a shared counter and spawns a task; the tasks take turns on a shared lock, and one
 * with a window gives up if a later call has been made.
 */
#include "obs/live_move_end.h"

#include "base/async_mutex.h"
#include "obs/obs_runtime.h"
#include "obs/ptz_in_obs.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace obs {

namespace {

using json = nlohmann::json;

// A missing, non-numeric or smaller size reads as 1, so the crop computed from it always has a
// positive limit to clamp to.
double live_move_size(const json& transform, const char* key) {
    const auto found = transform.find(key);
    if (found == transform.end() || !found->is_number()) return 1.0;
    return std::max(1.0, found->get<double>());
}

boost::asio::awaitable<void> set_live_move_filters(obsws::Client& client, const std::string& input, bool on) {
    for (const char* filter : {live_move_crop, live_move_scale}) {
        json data = {{"sourceName", input}, {"filterName", filter}, {"filterEnabled", on}};
        co_await client.call("SetSourceFilterEnabled", std::move(data));
    }
}

}  // namespace

// The window is in fractions of the source: {0.25, 0.1, 0.5, 0.5} on 1920x1080 gives left 480, top
// 108, width 960, height 540. A zero width or height still gives 1 pixel.
std::array<std::int64_t, 4> live_move_crop_of(const std::array<float, 4>& window, double width, double height) {
    auto whole = [](double v, double limit) { return static_cast<std::int64_t>(std::clamp(std::round(v), 0.0, limit)); };
    const auto [x, y, w, h] = window;
    return {whole(x * width, width), whole(y * height, height), std::max<std::int64_t>(1, whole(w * width, width)),
            std::max<std::int64_t>(1, whole(h * height, height))};
}

boost::asio::awaitable<void> end_live_move_task(ClientRef client, std::shared_ptr<korvane::AsyncMutex> lock,
                                                std::shared_ptr<std::atomic<std::uint64_t>> counter,
                                                std::uint64_t move, std::string input, std::uint8_t side, ItemId item,
                                                std::optional<std::array<float, 4>> window) {
    // Held until the task returns, so the requests of two moves never interleave.
    auto guard = co_await lock->lock();
    if (!guard) co_return;
    if (!window) {
        co_await set_live_move_filters(*client, input, false);
        co_return;
    }
    // Checked after the wait for the lock: if move 4 gets its turn when the counter already reads
    // 5, it leaves the filters alone.
    if (counter->load() != move) co_return;
    json ask = {{"sceneName", std::string(show_scene(side != 0))}, {"sceneItemId", item}};
    auto reply = co_await client->call("GetSceneItemTransform", std::move(ask));
    if (!reply) co_return;
    const auto transform = reply->value("sceneItemTransform", json::object());
    const auto [left, top, cx, cy] =
        live_move_crop_of(*window, live_move_size(transform, "sourceWidth"), live_move_size(transform, "sourceHeight"));
    json settings = {{"relative", false}, {"left", left}, {"top", top}, {"cx", cx}, {"cy", cy}};
    json data = {{"sourceName", input}, {"filterName", live_move_crop}, {"filterSettings", std::move(settings)}};
    co_await client->call("SetSourceFilterSettings", std::move(data));
    // Switched on only after the crop is sent, so an older crop isn't shown first.
    co_await set_live_move_filters(*client, input, true);
}

void end_live_move(ObsHandle& obs, std::string input, std::uint8_t side, ItemId item,
                   std::optional<std::array<float, 4>> window) {
    auto client = obs.client();
    if (!client) return;
    // Numbered here, before the spawn, so numbers follow the order of calls. The counter belongs
    // to the handle: a call for another input also outdates this one.
    const std::uint64_t move = obs.live_move_generation()->fetch_add(1) + 1;
    obs.runtime().spawn("live move", [client, lock = obs.live_move_lock(), counter = obs.live_move_generation(), move,
                            input = std::move(input), side, item, window] {
        return end_live_move_task(client, lock, counter, move, input, side, item, window);
    });
}

}  // namespace obs
