#pragma once
// The baseline the shot benchmarks are set against: a bare client that makes shots' inputs and
// their items ("Korvane A" hidden, "Korvane B" hidden) in request batches of create_shots' chunk
// size, and, with `settings`, both items' transforms (their ids from the batch's variables) and
// the "Opacity" filter, as the settings pass does. Each batch holds OBS's saves first and the
// last lets go after it, as create_shots' jobs do through the companion plugin. Only for colour
// boxes; a placement that needs the source's size is left out, as the App's batches leave it.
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
                auto placement = obs::placement_at_hand(0, side, canvas.width, canvas.height,
                                                        obs::place_args(shot, side, canvas));
                // Placed after OBS says the source's size, as the App's settings pass does.
                if (!placement) continue;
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

// Removes the inputs that `removed` picks and their items in the show's scenes, in batches each
// holding OBS's saves first, as the App's removals do: one RemoveInput at a time waits for OBS's
// save of the whole collection after each, which takes minutes for a thousand shots. The items
// go first, as the App removes them: a removed input stays listed while the hidden "Korvane B",
// which OBS doesn't draw, holds one.
template <class Picks>
void remove_inputs_bare(test_support::ObsTestClient& bare, Picks removed) {
    const auto hold = hold_saves_request();
    nlohmann::json batch = nlohmann::json::array({hold});
    auto send = [&] {
        if (batch.size() > 1) bare.request_batch(batch);
        batch = nlohmann::json::array({hold});
    };
    // (A loop over a temporary reply's member would dangle.)
    for (const char* scene : {"Korvane A", "Korvane B"}) {
        const auto listed = bare.call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : listed["sceneItems"]) {
            if (!removed(item["sourceName"].get<std::string>())) continue;
            batch.push_back({{"requestType", "RemoveSceneItem"},
                             {"requestData", {{"sceneName", scene}, {"sceneItemId", item["sceneItemId"]}}}});
            if (batch.size() == 200) send();
        }
    }
    const auto inputs = bare.call("GetInputList");
    for (const auto& input : inputs["inputs"]) {
        auto name = input["inputName"].get<std::string>();
        if (!removed(name)) continue;
        batch.push_back({{"requestType", "RemoveInput"}, {"requestData", {{"inputName", name}}}});
        if (batch.size() == 100) send();
    }
    send();
    release_saves(bare);
}

}  // namespace bench_support
