/*
 * Brings a newly connected OBS to the layout the show needs, one awaited request after another.
 * session_setup pauses the plugin's rescan, runs set_up and resumes the rescan for a success as
 * for an error reply. The order inside set_up matters: the scene collection is settled before the
 * scenes, the scenes before the inputs placed in them, and studio mode before the program and
 * preview assignment. Steps the show can't do without end the run with their error, while a failed
 * profile, rename, divider or browser wake-up is reported or dropped. What it learns on the way
 * goes into the shared cells.
 */
#include "obs/session_setup.h"

#include "private_obs/input_kind_candidates.h"
#include "obs/browser_pages.h"
#include "obs/json_fields.h"
#include "obs/companion_vendor.h"
#include "private_obs/scene_names.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/inputs.h"
#include "obs/shots/names.h"
#include "obs/show_scene_items.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

// A reply without the list gives the same empty result as an OBS with no scenes, so a caller that
// must tell the two apart has to check the reply first, as get_scene_names does.
std::vector<std::string> scene_names(const json& reply) {
    std::vector<std::string> names;
    auto list = reply.find("scenes");
    if (list == reply.end() || !list->is_array()) return names;
    for (const auto& scene : *list) {
        if (auto name = text_field(scene, "sceneName")) names.push_back(*name);
    }
    return names;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Turns a malformed answer into an error. Taken as an empty list, it would make set_up believe
// that no show scene exists and move the operator to another scene collection.
asio::awaitable<obsws::Reply<std::vector<std::string>>> get_scene_names(obsws::Client& client) {
    auto reply = co_await client.call("GetSceneList");
    if (!reply) co_return obsws::failed(reply.error());
    if (!reply->contains("scenes") || !(*reply)["scenes"].is_array()) {
        co_return obsws::failed(obsws::Error::decode("GetSceneList answered without a scene list"));
    }
    co_return scene_names(*reply);
}

// The browser engine woken through the plugin, else a keep-alive page pre-staged for it.
asio::awaitable<void> wake_browser_engine(obsws::Client& client, const UiEventSender& events,
                                         const std::set<std::string>& input_names) {
    // The value is the reason for a failure, so an empty optional is the good case and ends the
    // work here.
    auto not_warm = co_await warm_browser_engine(client);
    if (!not_warm) co_return;
    json settings = browser_source_settings();
    obsws::Reply<json> placed = obsws::failed(obsws::Error::decode("not tried"));
    auto set_settings = [&]() -> asio::awaitable<obsws::Reply<json>> {
        // Without overlay OBS resets the input to its defaults before applying these, so nothing
        // from an older keep-alive page survives.
        json data = {{"inputName", keepalive_name}, {"inputSettings", settings}, {"overlay", false}};
        co_return co_await client.call("SetInputSettings", std::move(data));
    };
    if (input_names.contains(std::string(keepalive_name))) {
        placed = co_await set_settings();
    } else {
        json create = {{"sceneName", required_scene},  {"inputName", keepalive_name},
                       {"inputKind", "browser_source"}, {"inputSettings", settings},
                       {"sceneItemEnabled", false}};
        placed = co_await client.call("CreateInput", std::move(create));
        // The name set can miss an existing input, for it stays empty when GetInputList failed.
        // OBS then refuses the creation, and the input that is there gets the settings instead.
        if (!placed && placed.error().is_status(obsws::status::resource_already_exists)) {
            placed = co_await set_settings();
        }
    }
    if (placed) {
        events.send(ui_event::Status{fmt::format(
            "Couldn't wake OBS's browser engine through the Companion Plugin ({}). Pre-staged a keep-alive "
            "instead — update the plugin, or guests will need one OBS restart to appear.",
            *not_warm)});
    } else {
        events.send(ui_event::Status{fmt::format(
            "Couldn't wake OBS's browser engine ({}) and couldn't pre-stage a keep-alive either ({}) — guests "
            "may render black until OBS is restarted with one already in the scene.",
            *not_warm, placed.error().text())});
    }
}

// The set-up proper; the rescan is paused around it by session_setup.
asio::awaitable<obsws::Reply<SessionSetupOutcome>> set_up(obsws::Client& client, SessionSetupInputs& in) {
    const auto& events = in.events;
    // 1-2: input kinds
    json kinds_request = {{"unversioned", false}};
    // Versioned names are asked for because inputs are created by them, such as "color_source_v3"
    // for the divider below.
    auto kinds_reply = co_await client.call("GetInputKindList", std::move(kinds_request));
    if (!kinds_reply) co_return obsws::failed(kinds_reply.error());
    auto kinds_list = kinds_reply->find("inputKinds");
    if (kinds_list == kinds_reply->end() || !kinds_list->is_array()) {
        co_return obsws::failed(obsws::Error::decode("GetInputKindList answered without a list of kinds"));
    }
    std::vector<std::string> kinds;
    for (const auto& kind : *kinds_list) {
        if (kind.is_string()) kinds.push_back(kind.get<std::string>());
    }
    const auto discovered = discover_input_kinds(kinds);
    in.cells.input_kinds->set(discovered);
    set_view_kind_available(contains(kinds, "korvane_view"));

    // 3: what is there
    auto first_list = co_await get_scene_names(client);
    if (!first_list) co_return obsws::failed(first_list.error());
    // One show scene is enough to stay in the current collection, but the restart check asks for
    // all three. With just "Korvane A" present the collection is kept and the two missing scenes
    // are created further down.
    bool has_show_scene = contains(*first_list, scene_a) || contains(*first_list, scene_b);
    bool has_all_three =
        contains(*first_list, scene_a) && contains(*first_list, scene_b) && contains(*first_list, required_scene);
    auto working = *first_list;

    // 4-5: the plugin, and an OBS the operator started that isn't set up for us
    bool plugin_answered = (co_await current_scenes(client)).has_value();
    if (plugin_answered) events.send(ui_event::PluginAnswered{});
    // Comes before the first step that changes profile, collection or scenes, so an OBS that needs
    // a restart is left as the operator had it. A plugin that answers, or an OBS that wasn't
    // already running, lets the set-up go on despite missing scenes.
    if (!has_all_three && !plugin_answered && in.obs_was_running) co_return SessionSetupOutcome::NeedsObsRestart;

    // 6: the profile
    std::optional<std::string> previous_profile;
    json profile_request = {{"name", korvane_profile}};
    std::string vendor(plugin_vendor);
    auto profile = co_await client.call_vendor(vendor, "ensure_profile", std::move(profile_request));
    // The former profile is remembered only if the plugin says it switched; a missing "switched"
    // field counts as no switch. A failed call is dropped, and the set-up goes on in the profile
    // OBS has.
    if (profile && reply_ok(*profile) && bool_field(*profile, "switched") == true) {
        previous_profile = text_field(*profile, "previous");
    }

    // 7-10: the scene collection
    std::optional<std::string> previous_collection;
    if (!has_show_scene) {
        auto collections = co_await client.call("GetSceneCollectionList");
        if (!collections) co_return obsws::failed(collections.error());
        auto current = text_field(*collections, "currentSceneCollectionName");
        // A reply without a current name compares as different too, so the switch still happens,
        // but then there is no previous collection to report.
        if (current != korvane_collection) {
            previous_collection = current;
            bool exists = false;
            if (auto list = collections->find("sceneCollections"); list != collections->end() && list->is_array()) {
                exists = std::find(list->begin(), list->end(), json(korvane_collection)) != list->end();
            }
            json collection = {{"sceneCollectionName", korvane_collection}};
            // Creating a scene collection also makes it the current one, so either request ends
            // with OBS in the wanted collection.
            auto switched = co_await client.call(exists ? "SetCurrentSceneCollection" : "CreateSceneCollection",
                                                 std::move(collection));
            if (!switched) co_return obsws::failed(switched.error());
        }
        // Scenes belong to a collection, so the list read before the switch no longer describes
        // what OBS holds.
        auto collection_scenes = co_await get_scene_names(client);
        if (!collection_scenes) co_return obsws::failed(collection_scenes.error());
        working = std::move(*collection_scenes);
    }

    // 11
    if (previous_profile || previous_collection) events.send(ui_event::PreviousObsSetup{previous_profile, previous_collection});

    // 12: scenes of the earlier release
    for (auto [old_name, new_name] : {std::pair{"PGM-A", scene_a}, std::pair{"PGM-B", scene_b}}) {
        // With both names present a rename would collide, so the old scene is left alone. A failed
        // rename doesn't end the set-up either: the new scene is then created empty below, which
        // is why the message says where earlier shots may be.
        if (!contains(working, old_name) || contains(working, new_name)) continue;
        json rename = {{"sceneName", old_name}, {"newSceneName", new_name}};
        auto renamed = co_await client.call("SetSceneName", std::move(rename));
        if (!renamed) {
            events.send(ui_event::Error{fmt::format(
                "couldn't rename {} to {}: {} — shots staged before this update may still be in {}", old_name,
                new_name, renamed.error().text(), old_name)});
        }
    }

    // 13-14: the three scenes
    auto now_scenes = co_await get_scene_names(client);
    // Read again because the renames changed the names; going by the older list would try to
    // create a scene that a rename has just produced.
    if (!now_scenes) co_return obsws::failed(now_scenes.error());
    for (auto scene : {scene_a, scene_b, required_scene}) {
        if (contains(*now_scenes, scene)) continue;
        auto created = co_await create_scene(client, std::string(scene));
        if (!created) co_return obsws::failed(created.error());
    }

    // 15-16: the Sources divider in both show scenes
    std::set<std::string> input_names;
    // A failure here isn't fatal: the set stays empty and the steps below work without knowing
    // which inputs exist.
    if (auto inputs = co_await client.call("GetInputList")) {
        for (auto& input : input_entries(*inputs)) input_names.insert(std::move(input.name));
    }
    DividerItems dividers{};
    for (bool side_b : {false, true}) {
        json divider_settings = {{"width", 1}, {"height", 1}};
        std::optional<json> settings = std::move(divider_settings);
        auto item = co_await ensure_input(std::move(settings), std::string(divider_name), "color_source_v3", client,
                                          input_names, side_b ? 1 : 0);
        if (!item) {
            events.send(ui_event::Status{fmt::format("Couldn't add the Sources divider to {}: {}", show_scene(side_b),
                                               item.error().text())});
            // The side that failed keeps its initial value in the cell, and the other side is
            // still tried.
            continue;
        }
        dividers[side_b ? 1 : 0] = *item;
    }
    in.cells.divider_items->set(dividers);

    // 17-18: the browser engine, else a keep-alive; an OBS without a browser source has no engine
    // to wake, which the render check says once.
    if (!lacks_browser_source(discovered)) co_await wake_browser_engine(client, events, input_names);

    // 19-21: studio mode
    auto studio = co_await client.call("GetStudioModeEnabled");
    if (!studio) co_return obsws::failed(studio.error());
    bool was_on = bool_field(*studio, "studioModeEnabled").value_or(false);
    json studio_on = {{"studioModeEnabled", true}};
    auto switched_on = co_await client.call("SetStudioModeEnabled", std::move(studio_on));
    if (!switched_on) co_return obsws::failed(switched_on.error());
    // OBS gets time to settle only after a real change from off to on. A reply without the field
    // counts as off, which costs no more than the wait.
    if (!was_on) co_await sleep_for(in.studio_mode_settle);

    // 22-23: the program side and the assignment
    auto assignment = co_await read_scene_assignment(client);
    // The side already on Program is kept, so a reconnect doesn't swap what is on air. An
    // unreadable assignment, or some other scene on Program, gives side A. The cell is set before
    // the assignment is enforced and so holds the intended side even if that fails.
    bool program_is_b = assignment && assignment->program == scene_b;
    in.cells.program_is_b->set(program_is_b);
    auto converged = co_await ensure_scene_assignment(client, program_is_b, in.timing);
    if (!converged) co_return obsws::failed(converged.error());

    // 24: the canvas
    auto video = co_await client.call("GetVideoSettings");
    if (!video) co_return obsws::failed(video.error());
    auto width = number_field(*video, "baseWidth");
    auto height = number_field(*video, "baseHeight");
    // Both numbers are needed before the cell is written, so it never gets half a size from here.
    // An assignment that didn't converge still reaches this point; one that returned an error
    // doesn't.
    if (!width || !height) co_return obsws::failed(obsws::Error::decode("GetVideoSettings answered without a base size"));
    in.cells.canvas_size->set(CanvasSize{static_cast<float>(*width), static_cast<float>(*height)});
    co_return *converged ? SessionSetupOutcome::Converged : SessionSetupOutcome::NotConverged;
}

}  // namespace

// The reply is dropped on purpose of the flow: without an answering plugin the set-up has to run
// all the same.
asio::awaitable<void> set_rescan_paused(obsws::Client& client, bool paused) {
    std::string vendor(plugin_vendor);
    co_await client.call_vendor(vendor, paused ? "pause_rescan" : "resume_rescan");
}

// Tells apart a call that failed, whose transport or request error goes into the text, and a
// plugin that answered but refused, whose own "error" text is passed on when it has one.
asio::awaitable<std::optional<std::string>> warm_browser_engine(obsws::Client& client) {
    std::string vendor(plugin_vendor);
    auto reply = co_await client.call_vendor(vendor, "warm_browser_engine");
    if (!reply) co_return fmt::format("the Companion Plugin didn't answer ({})", reply.error().text());
    if (reply_ok(*reply)) co_return std::nullopt;
    co_return text_field(*reply, "error").value_or("the Companion Plugin refused");
}

asio::awaitable<obsws::Reply<void>> create_scene(obsws::Client& client, std::string name) {
    json plugin_request = {{"name", name}};
    std::string vendor(plugin_vendor);
    auto by_plugin = co_await client.call_vendor(vendor, "create_scene", std::move(plugin_request));
    // A missing plugin and a refusal are treated alike: both fall through to the plain
    // obs-websocket request, and only that one's error reaches the caller.
    if (by_plugin && reply_ok(*by_plugin)) co_return obsws::Reply<void>{};
    // obs-websocket before 5.3 answers without "sceneUuid"; the scene exists all the same.
    json request = {{"sceneName", name}};
    auto created = co_await client.call("CreateScene", std::move(request));
    if (!created) co_return obsws::failed(created.error());
    co_return obsws::Reply<void>{};
}

// The client must not be null. Pointer and inputs are taken by value so that they live in this
// coroutine's frame across the awaits, since set_up works on references to them. The outcome is
// stored before the resume call, so an early error return inside set_up can't leave the rescan
// paused.
asio::awaitable<obsws::Reply<SessionSetupOutcome>> session_setup(std::shared_ptr<obsws::Client> client,
                                                                  SessionSetupInputs inputs) {
    co_await set_rescan_paused(*client, true);
    auto outcome = co_await set_up(*client, inputs);
    co_await set_rescan_paused(*client, false);
    co_return outcome;
}

}  // namespace obs
