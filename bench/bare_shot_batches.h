#pragma once
// The baseline the shot benchmarks are set against: a bare client that makes shots' inputs and
// their items ("Korvane A" hidden, "Korvane B" hidden) in request batches of create_shots' chunk
// size, and, with `settings`, both items' transforms (their ids from the batch's variables) and
// the "Opacity" filter, as the settings pass does. Each batch holds OBS's saves first and the
// last lets go after it, as create_shots' jobs do through the companion plugin. Only for colour
// boxes placed without the source's size.
#include "obs/obs_handle.h"
#include "obs/shots/build.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/obs_shot.h"
#include "obs/shots/placement.h"
#include "obs/shots/save_hold.h"
#include "support/obs_test_client.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_support {

inline constexpr std::size_t shot_batch_size = 25;  // create_shots' chunk

// The batch's first request: OBS's saves held (through the companion plugin) for the lease the
// App's jobs ask.
inline nlohmann::json hold_saves_request() {
    return {{"requestType", "CallVendorRequest"},
            {"requestData", {{"vendorName", "korvane"},
                             {"requestType", "hold_saves"},
                             {"requestData", {{"seconds", obs::save_hold_lease_seconds}}}}}};
}

inline void release_saves(test_support::ObsTestClient& bare) {
    bare.call("CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "release_saves"}});
}

// Seconds until OBS answered the last batch and let go of the saves.
inline double make_shots_bare(test_support::ObsTestClient& bare, const std::vector<obs::ObsShot>& shots,
                              obs::CanvasSize canvas, bool settings) {
    using Json = nlohmann::json;
    auto start = std::chrono::steady_clock::now();
    for (std::size_t from = 0; from < shots.size(); from += shot_batch_size) {
        Json batch = Json::array({hold_saves_request()});
        for (std::size_t i = from; i < std::min(shots.size(), from + shot_batch_size); ++i) {
            const auto& shot = shots[i];
            const std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
            Json input = {{"sceneName", "Korvane A"}, {"inputName", shot.input_name},
                          {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false}};
            if (auto input_settings = obs::shot_input_settings(shot, "color_source_v3", canvas))
                input["inputSettings"] = *input_settings;
            batch.push_back({{"requestType", "CreateInput"}, {"requestData", input},
                             {"outputVariables", {{a, "sceneItemId"}}}});
            batch.push_back({{"requestType", "CreateSceneItem"},
                             {"requestData", {{"sceneName", "Korvane B"}, {"sourceName", shot.input_name},
                                              {"sceneItemEnabled", false}}},
                             {"outputVariables", {{b, "sceneItemId"}}}});
            if (!settings) continue;
            for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
                auto placement = obs::placement_at_hand(0, side, canvas.width, canvas.height, obs::place_args(shot, side));
                if (!placement) throw std::runtime_error("a placement that needs the source's size");
                auto data = obs::transform_request(*placement);
                data.erase("sceneItemId");
                batch.push_back({{"requestType", "SetSceneItemTransform"}, {"requestData", data},
                                 {"inputVariables", {{"sceneItemId", side == 0 ? a : b}}}});
            }
            if (auto opacity = obs::opacity_filter_settings(shot.opacity))
                batch.push_back({{"requestType", "CreateSourceFilter"},
                                 {"requestData", obs::create_filter_request(shot.input_name, "Opacity", "color_filter_v2",
                                                                            *opacity)}});
        }
        auto reply = bare.request_batch(batch);
        for (const auto& result : reply["results"])
            if (!result["requestStatus"]["result"].get<bool>()) throw std::runtime_error(result.dump());
    }
    release_saves(bare);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench_support
