/*
 * Builds a scripted show inside OBS with blocking requests, then reads back what the scenes show.
 * Preparation makes the two scenes, clears inputs left by an earlier run, sets studio mode and the
 * transition, and only then creates the divider and one input per shot. The item ids OBS answers
 * are written into the shots, which is how later staging finds them. Since each request blocks its
 * caller while a coroutine runs on the handle's executor, calling from the only thread of that
 * executor would never return.
 */
#include "app/staging/scenario_obs.h"

#include "app/show/row_queries.h"
#include "app/show/show_model.h"
#include "app/show/stacking.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obsws/client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>

namespace app {

namespace {

using Json = nlohmann::json;
// Doubles as the mark of ownership: an input whose name starts with this is deleted at the next
// preparation, and the report strips it from names.
constexpr std::string_view prefix = "korvane-scenario ";
// The index is the scene side: 0 goes with item_a and 1 with item_b, so the order must not change.
constexpr const char* scenes[2] = {"Korvane A", "Korvane B"};

// One request, waited for on the handle's executor.
obsws::Reply<Json> call(obs::ObsHandle& handle, std::string type, Json data = nullptr) {
    auto client = handle.client();
    if (!client) return std::unexpected(obsws::Error::transport("not connected"));
    return boost::asio::co_spawn(handle.runtime().executor(), client->call(std::move(type), std::move(data)),
                                 boost::asio::use_future)
        .get();
}

korvane::Result<Json> must(obs::ObsHandle& handle, std::string type, Json data = nullptr) {
    // The type is copied rather than moved because the failure text below still needs it.
    auto reply = call(handle, type, std::move(data));
    if (!reply) return korvane::fail(fmt::format("OBS refused {}: {}", type, reply.error().text()));
    return *reply;
}

// A colour source (or, for a shot that makes sound, a media source without a file, whose volume
// OBS keeps) in "Korvane A" and an item of it in "Korvane B", both hidden; answers the items.
korvane::Result<std::pair<ObsItemId, ObsItemId>> hidden_input(obs::ObsHandle& handle, const std::string& input,
                                                              std::uint32_t colour, bool sound) {
    Json settings = {{"width", 640}, {"height", 360}, {"color", colour}};
    auto a = must(handle, "CreateInput",
                  {{"sceneName", scenes[0]},
                   {"inputName", input},
                   {"inputKind", sound ? "ffmpeg_source" : "color_source_v3"},
                   {"sceneItemEnabled", false},
                   {"inputSettings", sound ? Json::object() : settings}});
    if (!a) return std::unexpected(a.error());
    // This adds a second item for the same input instead of a second input, so both scenes show
    // one source under separate item ids.
    auto b = must(handle, "CreateSceneItem", {{"sceneName", scenes[1]}, {"sourceName", input}, {"sceneItemEnabled", false}});
    if (!b) return std::unexpected(b.error());
    return std::pair{(*a)["sceneItemId"].get<ObsItemId>(), (*b)["sceneItemId"].get<ObsItemId>()};
}

// Removes the inputs an earlier run left; OBS lets a removed input go a moment later, so this
// waits until the names are free again.
korvane::Result<void> remove_earlier_inputs(obs::ObsHandle& handle) {
    // At most 100 rounds with 50 ms sleeps, so about 5 s plus the time of the requests, before
    // giving up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto inputs = must(handle, "GetInputList");
        if (!inputs) return std::unexpected(inputs.error());
        bool left = false;
        for (const auto& input : (*inputs)["inputs"]) {
            const auto name = input.value("inputName", std::string());
            if (!name.starts_with(prefix)) continue;
            left = true;
            // Removal is asked for in the first round only; later rounds just poll. A refused
            // removal is not reported here but shows up as a name that never goes away.
            if (attempt == 0) (void)call(handle, "RemoveInput", {{"inputName", name}});
        }
        if (!left) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return korvane::fail("OBS kept the inputs of an earlier scenario");
}

}  // namespace

korvane::Result<void> prepare_scenario_obs(obs::ObsHandle& handle, std::vector<Layer>& layers,
                                           const Json& transition) {
    // The answer is ignored because OBS refuses a name that exists. If a scene is really missing,
    // selecting it below fails and ends the preparation.
    for (const char* scene : scenes) (void)call(handle, "CreateScene", {{"sceneName", scene}});  // kept when there
    if (auto removed = remove_earlier_inputs(handle); !removed) return removed;
    // Studio mode has to come first, as OBS has a preview scene to set only while it is on.
    for (auto [type, data] : {std::pair<const char*, Json>{"SetStudioModeEnabled", {{"studioModeEnabled", true}}},
                              {"SetCurrentProgramScene", {{"sceneName", scenes[0]}}},
                              {"SetCurrentPreviewScene", {{"sceneName", scenes[1]}}}})
        if (auto done = must(handle, type, data); !done) return std::unexpected(done.error());
    // Keeps the handle's own record in step with the request above that put the first scene on
    // Program.
    handle.program_is_b_cell()->set(false);

    const auto name = transition.is_object() ? transition.value("name", std::string("Cut")) : std::string("Cut");
    if (auto done = must(handle, "SetCurrentSceneTransition", {{"transitionName", name}}); !done)
        return std::unexpected(done.error());
    // Durations under 50 ms are raised: 20 becomes 50, while 300 stays 300. Without a duration OBS
    // keeps the one it has.
    if (transition.is_object() && transition.contains("duration_ms"))
        if (auto done = must(handle, "SetCurrentSceneTransitionDuration",
                             {{"transitionDuration", std::max<std::int64_t>(50, transition["duration_ms"].get<std::int64_t>())}});
            !done)
            return std::unexpected(done.error());

    auto divider = hidden_input(handle, std::string(prefix) + "divider", 0xff000000, false);
    if (!divider) return std::unexpected(divider.error());
    // Published only once both items exist, so the cell never holds half a pair.
    handle.divider_items_cell()->set(obs::DividerItems{divider->first, divider->second});

    // A colour per row, so the picture on Program shows which rows are up.
    constexpr std::uint32_t colours[] = {0xff3c78d8, 0xff6aa84f, 0xffe69138, 0xffcc0000, 0xff8e7cc3, 0xff45818e};
    for (std::size_t row = 0; row < layers.size(); ++row)
        for (std::size_t i = 0; i < layers[row].shots.size(); ++i) {
            auto& shot = layers[row].shots[i];
            // Row and index keep input names distinct even when shots share a name: shot "Cam" at
            // row 1, index 2 becomes "korvane-scenario 1.2 Cam".
            const auto input = fmt::format("{}{}.{} {}", prefix, row, i, shot.name);
            // The colour follows row plus index, wrapping after six: row 2, index 5 gives 7 % 6 =
            // 1. Neighbouring shots in a row therefore differ, but row 0, index 1 matches row 1,
            // index 0.
            auto items = hidden_input(handle, input, colours[(row + i) % std::size(colours)], rows::audible_kind(shot));
            if (!items) return std::unexpected(items.error());
            // Filled shot by shot, so after a failure the earlier shots keep their new items and
            // the rest are untouched.
            shot.input_name = input;
            shot.item_a = items->first;
            shot.item_b = items->second;
        }
    return {};
}

korvane::Result<void> prepare_scenario_obs(obs::ObsHandle& handle, ShowModel& show, const Json& transition) {
    auto rows = show.layers;
    auto ready = prepare_scenario_obs(handle, rows, transition);
    // The rows go back into the model even when preparation failed, so items already made in OBS
    // stay known to their shots.
    show.update_layers(std::move(rows));
    return ready;
}

bool wait_for_scene_jobs(obs::ObsHandle& handle, std::chrono::milliseconds limit) {
    // Shared with the job, because after a timeout the job may still run when this function has
    // returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // A marker job that only sets the flag: its turn comes after the jobs queued before it.
    handle.queue_scene_job({[done]() -> boost::asio::awaitable<void> {
        done->store(true);
        co_return;
    }});
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Read once more, so a job that finished during the last sleep still counts.
    return done->load();
}

std::vector<std::string> scenario_scene_lines(obs::ObsHandle& handle) {
    std::vector<std::string> lines;
    for (int side = 0; side < 2; ++side) {
        // With B not on Program, side 0 compares false with false and is Program, while side 1 is
        // Preview.
        const bool program = (side == 1) == handle.program_is_b();
        auto reply = call(handle, "GetSceneItemList", {{"sceneName", scenes[side]}});
        // An unreadable scene gets a line of its own, and the other scene is still reported.
        if (!reply) {
            lines.push_back(fmt::format("{}: not read ({})", scenes[side], reply.error().text()));
            continue;
        }
        std::vector<std::tuple<int, ObsItemId, std::string>> shown;
        for (const auto& item : (*reply)["sceneItems"])
            if (item.value("sceneItemEnabled", false))
                shown.emplace_back(item.value("sceneItemIndex", 0), item.value("sceneItemId", ObsItemId{0}),
                                   item.value("sourceName", std::string()));
        // The tuple's first member is the item index, which OBS counts from the bottom, so sorting
        // gives bottom first.
        std::sort(shown.begin(), shown.end());
        std::string text;
        for (const auto& [index, id, source] : shown) {
            auto name = std::string_view(source).starts_with(prefix) ? source.substr(prefix.size()) : source;
            text += fmt::format("{}{} [{}]", text.empty() ? "" : ", ", name, id);
        }
        lines.push_back(fmt::format("{} ({}) shows: {}", scenes[side], program ? "Program" : "Preview",
                                    text.empty() ? "nothing" : text));
    }
    // The volume OBS holds for each scenario input that has sound.
    std::string volumes;
    if (auto inputs = call(handle, "GetInputList"))
        for (const auto& input : (*inputs)["inputs"]) {
            const auto name = input.value("inputName", std::string());
            if (!name.starts_with(prefix)) continue;
            auto volume = call(handle, "GetInputVolume", {{"inputName", name}});
            if (!volume) continue;  // no audio
            volumes += fmt::format("{}{} {:.3f}", volumes.empty() ? "" : ", ", name.substr(prefix.size()),
                                   (*volume).value("inputVolumeMul", 0.0));
        }
    if (!volumes.empty()) lines.push_back("volumes: " + volumes);
    return lines;
}

}  // namespace app
