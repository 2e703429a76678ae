/*
 * Finds shot inputs by name in OBS's input list, decides whether each may go, and takes its scene
 * items out before the input itself. The sweep after a TAKE works in two passes: the first gathers
 * each input's items and whether Program shows it, the second removes or spares. The operator's
 * clearing makes one pass and does not ask what is live. Both skip the names in `keep` and report
 * through UI events. The two functions at the end wrap these coroutines as scene jobs, so the OBS
 * requests run in the job and not in the caller.
 */
#include "obs/shots/reconcile.h"

#include "obs/scene_job.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"
#include "obsws/client.h"
#include "obsws/error.h"
#include "private_obs/scene_names.h"

#include <algorithm>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

struct Input {
    std::string name;
    std::string kind;
};

// Reads a "GetInputList" reply leniently: an entry without a string name is dropped, while one
// without a string kind stays with an empty kind, since the name alone is enough to remove it.
std::vector<Input> inputs_of(const json& reply) {
    std::vector<Input> inputs;
    for (const auto& input : reply.value("inputs", json::array())) {
        if (!input.is_object() || !input.value("inputName", json()).is_string()) continue;
        auto kind = input.value("inputKind", json());
        inputs.push_back({input["inputName"].get<std::string>(), kind.is_string() ? kind.get<std::string>() : ""});
    }
    return inputs;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string plural(std::size_t n) { return n == 1 ? "" : "s"; }

}  // namespace

// A missing key reads as null, which fails the type checks, so an entry such as {"sourceName":
// "x"} without an id is skipped and does not throw.
std::vector<ListedSceneItem> listed_scene_items(const json& reply) {
    std::vector<ListedSceneItem> items;
    for (const auto& item : reply.value("sceneItems", json::array())) {
        if (!item.is_object()) continue;
        auto source = item.value("sourceName", json());
        auto id = item.value("sceneItemId", json());
        if (source.is_string() && id.is_number_integer()) items.push_back({source.get<std::string>(), id.get<std::int64_t>()});
    }
    return items;
}

// Asks both show scenes, one request each. A failure of either fails the whole lookup, so a caller
// never takes a partial list for the complete one. An input in neither scene gives an empty list,
// which is a success.
asio::awaitable<obsws::Reply<std::vector<ItemRef>>> items_of_input_in_show_scenes(obsws::Client& client,
                                                                                   std::string name) {
    std::vector<ItemRef> found;
    for (bool side_b : {false, true}) {
        json data = {{"sceneName", show_scene(side_b)}};
        auto reply = co_await client.call("GetSceneItemList", std::move(data));
        if (!reply) co_return obsws::failed(reply.error());
        for (const auto& item : listed_scene_items(*reply))
            if (item.source == name) found.push_back({side_b, item.id});
    }
    co_return found;
}

// Item ids belong to a scene, so this scene is listed on its own and its ids are used only with
// its name. An unreadable list ends the call quietly, and a refused removal does not stop the
// next.
asio::awaitable<void> remove_required_items_of(obsws::Client& client, std::string name) {
    std::string scene(required_scene);
    json data = {{"sceneName", scene}};
    auto reply = co_await client.call("GetSceneItemList", std::move(data));
    if (!reply) co_return;
    for (const auto& item : listed_scene_items(*reply)) {
        if (item.source != name) continue;
        json removal = {{"sceneName", scene}, {"sceneItemId", item.id}};
        co_await client.call("RemoveSceneItem", std::move(removal));
    }
}

// `items` must hold show scene items, since each scene name is derived from `side_b`. The reply
// that decides the result is that of "RemoveInput".
asio::awaitable<obsws::Reply<void>> remove_listed_items_and_input(obsws::Client& client, std::string name,
                                                                  std::vector<ItemRef> items) {
    for (const auto& item : items) {
        json data = {{"sceneName", show_scene(item.side_b)}, {"sceneItemId", item.id}};
        co_await client.call("RemoveSceneItem", std::move(data));
    }
    json data = {{"inputName", name}};
    auto reply = co_await client.call("RemoveInput", std::move(data));
    // 600 is obs-websocket's "resource not found" status: the input no longer exists, which is the
    // state wanted here.
    if (!reply && !reply.error().is_status(600)) co_return obsws::failed(reply.error());
    co_return obsws::Reply<void>{};
}

// `only` limits what may be removed, not what is examined: a live input outside `only` can still
// protect one inside it. `program_is_b` says which side counts as on air for the whole run.
asio::awaitable<void> reconcile_leftovers(obsws::Client& client, UiEventSender events, bool program_is_b,
                                          std::optional<std::string> camera_kind, std::vector<std::string> only,
                                          std::vector<std::string> keep) {
    auto fail = [&](const obsws::Error& error) {
        events.send(ui_event::Error{"leftovers after the TAKE: " + error.text()});
    };
    auto list = co_await client.call("GetInputList");
    if (!list) co_return fail(list.error());

    // What the first pass learns about an input, kept so that the second need not ask for its
    // items again.
    struct Candidate {
        Input input;
        std::vector<ItemRef> items;
        bool live = false;
    };
    std::vector<Candidate> candidates;
    // Names of sources that live "korvane_view" inputs display. The list must be complete before
    // anything is removed, because a view may come later in OBS's list than the source it shows.
    std::vector<std::string> protected_names;
    std::string program = show_scene(program_is_b);
    for (auto& input : inputs_of(*list)) {
        if (!is_shot_input_name(input.name) || listed(keep, input.name)) continue;
        auto items = co_await items_of_input_in_show_scenes(client, input.name);
        if (!items) co_return fail(items.error());
        bool live = false;
        for (const auto& item : *items) {
            // Items on the other side do not make an input live. With Program on B, an input that
            // has items only in A stays not live.
            if (item.side_b != program_is_b) continue;
            json data = {{"sceneName", program}, {"sceneItemId", item.id}};
            auto enabled = co_await client.call("GetSceneItemEnabled", std::move(data));
            auto value = enabled ? enabled->value("sceneItemEnabled", json()) : json();
            // Doubt counts as live: a failed request or a reply without a boolean gives null, and
            // the input is then spared. Only a clear false lets the loop go on to the next item,
            // and one live item settles it.
            if (!value.is_boolean() || value.get<bool>()) {
                live = true;
                break;
            }
        }
        // Such an input names another source in its settings. That source may have no enabled item
        // of its own on Program and still be seen through this one. For example, a live view whose
        // "source" is "shot-a" keeps "shot-a" from being removed below.
        if (live && input.kind == "korvane_view") {
            json data = {{"inputName", input.name}};
            auto settings = co_await client.call("GetInputSettings", std::move(data));
            if (settings) {
                auto source = settings->value("inputSettings", json::object()).value("source", json());
                if (source.is_string()) protected_names.push_back(source.get<std::string>());
            }
        }
        candidates.push_back({std::move(input), std::move(*items), live});
    }

    std::vector<std::string> removed, still_live;
    std::vector<ui_event::CameraInput> adopted;
    for (auto& candidate : candidates) {
        const auto& name = candidate.input.name;
        if (!listed(only, name)) continue;
        if (candidate.live || listed(protected_names, name)) {
            // A spared input of the camera kind is reported with its device, so the receiver of
            // the event can match the device to the existing input. Without readable settings or a
            // device it is still spared, just not reported as adopted.
            if (camera_kind && *camera_kind == candidate.input.kind) {
                json data = {{"inputName", name}};
                auto settings = co_await client.call("GetInputSettings", std::move(data));
                if (settings) {
                    auto device = device_setting_of_kind(candidate.input.kind, camera_kind,
                                                         settings->value("inputSettings", json::object()));
                    if (device) adopted.push_back({*device, name});
                }
            }
            // The input stays, but its items on the side that is not Program go. Program's items
            // are left untouched.
            for (const auto& item : candidate.items) {
                if (item.side_b == program_is_b) continue;
                json data = {{"sceneName", show_scene(item.side_b)}, {"sceneItemId", item.id}};
                co_await client.call("RemoveSceneItem", std::move(data));
            }
            still_live.push_back(name);
            continue;
        }
        // These items go first, while the input still exists and its name can be matched in the
        // scene's list.
        co_await remove_required_items_of(client, name);
        auto gone = co_await remove_listed_items_and_input(client, name, candidate.items);
        if (!gone) co_return fail(gone.error());
        removed.push_back(name);
    }

    if (!removed.empty())
        events.send(ui_event::Status{"Removed " + std::to_string(removed.size()) + " leftover shot" +
                                     plural(removed.size()) + " from before the relaunch: off air since the TAKE."});
    // Sent even when empty, so a run that reaches its end replaces the earlier report and does not
    // add to it.
    events.send(ui_event::LiveLeftovers{std::move(still_live)});
    events.send(ui_event::AdoptedCameraInputs{std::move(adopted)});
}

// Unlike the sweep after a TAKE, a failure on one input is counted and reported, and the loop goes
// on to the next.
asio::awaitable<void> clear_residual_shots(obsws::Client& client, UiEventSender events, std::vector<std::string> keep) {
    auto list = co_await client.call("GetInputList");
    if (!list) {
        events.send(ui_event::Error{"clear residual shots: " + list.error().text()});
        co_return;
    }
    std::size_t removed = 0, failed = 0;
    for (const auto& input : inputs_of(*list)) {
        if (!is_shot_input_name(input.name) || listed(keep, input.name)) continue;
        auto items = co_await items_of_input_in_show_scenes(client, input.name);
        if (!items) {
            ++failed;
            events.send(ui_event::Error{"clear residual shots: " + items.error().text()});
            continue;
        }
        co_await remove_required_items_of(client, input.name);
        auto gone = co_await remove_listed_items_and_input(client, input.name, *items);
        if (gone) {
            ++removed;
        } else {
            ++failed;
            events.send(ui_event::Error{"clear residual shots: " + gone.error().text()});
        }
    }
    // An empty list says that no leftovers remain, which holds only when every removal succeeded,
    // so one failure holds it back.
    if (failed == 0) events.send(ui_event::LiveLeftovers{});
    // With 2 removed and 1 failed, the status tells of the 2 and the error already sent covers the
    // third. With 0 removed and 1 failed, no status follows, since "no residual shots" would be
    // untrue.
    if (removed > 0)
        events.send(ui_event::Status{"Cleared " + std::to_string(removed) + " residual shot" + plural(removed) +
                                     " from both scenes."});
    else if (failed == 0)
        events.send(ui_event::Status{"No residual shots found \xE2\x80\x94 both scenes are clean."});
}

void reconcile_scene_items(ObsHandle& obs, std::vector<std::string> only, std::vector<std::string> keep) {
    auto client = obs.client();
    if (!client) return;
    auto events = obs.events();
    auto program_cell = obs.program_is_b_cell();
    auto kinds_cell = obs.input_kinds_cell();
    obs.queue_scene_job({[client, events, program_cell, kinds_cell, only = std::move(only),
                          keep = std::move(keep)]() -> asio::awaitable<void> {
                             // Read when the job runs, not when it is queued: jobs ahead of it may
                             // take time, and the Program side or the input kinds may change
                             // meanwhile.
                             bool program_is_b = program_cell->get();
                             auto kinds = kinds_cell->get();
                             std::optional<std::string> camera;
                             if (auto it = kinds.find(InputRole::Camera); it != kinds.end()) camera = it->second;
                             co_await reconcile_leftovers(*client, events, program_is_b, camera, only, keep);
                         },
                         obs.options().long_scene_job_limit});
}

// Reports a missing connection, where the sweep after a TAKE returns silently.
void remove_orphan_sources(ObsHandle& obs, std::vector<std::string> keep) {
    auto client = obs.client();
    auto events = obs.events();
    if (!client) {
        events.send(ui_event::Error{not_connected_text});
        return;
    }
    obs.queue_scene_job({[client, events, keep = std::move(keep)]() -> asio::awaitable<void> {
                             co_await clear_residual_shots(*client, events, keep);
                         },
                         obs.options().long_scene_job_limit});
}

}  // namespace obs
