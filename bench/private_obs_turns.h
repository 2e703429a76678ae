#pragma once
// Korvane's own OBS as the real-window benches look at it and take turns with it: its shot
// inputs and items counted, Korvane closed as the operator closes it (its OBS quits, saving its
// scenes), and that OBS started again by the bench as Korvane starts it.
#include "road/road_fixture.h"

#include "obs/shots/names.h"
#include "private_obs/process.h"
#include "private_obs/scene_names.h"
#include "private_obs/websocket_config.h"
#include "support/eventually.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

namespace bench_support {

// OBS's shot inputs ("shot-…"): the App makes inputs of its own beside them after connecting.
inline std::size_t shot_inputs(road::Road& road) {
    std::size_t shots = 0;
    for (const auto& input : road.obs().call("GetInputList").value("inputs", nlohmann::json::array()))
        if (obs::is_shot_input_name(input.value("inputName", std::string()))) ++shots;
    return shots;
}

// The shot items in one of the show's scenes.
inline std::size_t shot_items(road::Road& road, std::string_view scene) {
    std::size_t items = 0;
    const auto listed = road.obs().call("GetSceneItemList", {{"sceneName", std::string(scene)}});
    for (const auto& item : listed.value("sceneItems", nlohmann::json::array()))
        if (obs::is_shot_input_name(item.value("sourceName", std::string()))) ++items;
    return items;
}

// The Korvane the road started ends as the operator's close ends it, and its OBS quits (saving
// its scenes); false when either outlives the limits.
inline bool close_korvane(road::Road& road) {
    using namespace std::chrono_literals;
    if (const auto pid = road.korvane_pid()) ::kill(*pid, SIGTERM);
    if (!road.ended_within(120s)) return false;
    return test_support::eventually([] { return !private_obs::running_pid(); }, 180s);
}

// Starts Korvane's OBS as Korvane would, on the window's display, and waits until it lists
// `inputs` shot inputs and the first scene `items` shot items (it lists the inputs before it has
// made the scenes' items); the seconds that took, or none.
inline std::optional<double> start_obs_with(road::Road& road, std::size_t inputs, std::size_t items) {
    using namespace std::chrono_literals;
    auto access = private_obs::read_websocket_config();
    if (!access || !*access) return std::nullopt;
    ::setenv("DISPLAY", road.window().display().c_str(), 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const auto start = std::chrono::steady_clock::now();
    if (!private_obs::launch((*access)->port)) return std::nullopt;
    const bool loaded = test_support::eventually(
        [&] {
            try {
                road.forget_obs();
                return shot_inputs(road) == inputs && shot_items(road, obs::scene_a) >= items;
            } catch (const std::exception&) {
                return false;
            }
        },
        600s);
    road.forget_obs();
    if (!loaded) return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench_support
