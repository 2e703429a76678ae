/*
 * Takes a client whose session is set up through to the moment it is handed over. post_connect
 * runs the steps in order: it awaits the clean-up and the reports, while the long-running watchers
 * are spawned in between and run on beside it. cleanup_leftover_shots first judges the leftover
 * inputs and only then changes anything, and apply_recording_profile writes profile entries and
 * reads them back. Results and failures travel to the UI through the event sender. Connected is
 * the last event sent here, after the slot holds the client.
 */
#include "obs/post_connect.h"
#include "obs/stream_service.h"

#include "obs/event_intake.h"
#include "obs/item_visibility_poll.h"
#include "obs/output_poll.h"
#include "obs/stats_poll.h"
#include "private_obs/discovery.h"
#include "private_obs/input_kind_candidates.h"
#include "obs/json_fields.h"
#include "obs/output_states.h"
#include "obs/profile_parameters.h"
#include "private_obs/scene_names.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "recording_settings/profile_entries.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/this_coro.hpp>
#include <fmt/format.h>

#include <algorithm>

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

// One "shot-" input that the open show doesn't use, filled in by the first pass of
// cleanup_leftover_shots and acted on by the second. `items` are its places in the show scenes;
// `live` means that one of them, in the Program scene, is not known to be hidden.
struct Leftover {
    std::string name;
    std::string kind;
    std::vector<ItemRef> items;
    bool live = false;
};

bool in_list(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// None covers both a failed request and a reply without settings, so callers skip the input in
// either case instead of ending their work.
asio::awaitable<std::optional<json>> input_settings(obsws::Client& client, const std::string& name) {
    json data = {{"inputName", name}};
    auto reply = co_await client.call("GetInputSettings", std::move(data));
    if (!reply || !reply->contains("inputSettings")) co_return std::nullopt;
    co_return (*reply)["inputSettings"];
}

// Both requests must succeed before anything is sent, so the UI gets the list and the current
// transition together or not at all.
asio::awaitable<void> report_transitions(obsws::Client& client, const UiEventSender& events) {
    auto list = co_await client.call("GetSceneTransitionList");
    if (!list) co_return;
    auto current = co_await client.call("GetCurrentSceneTransition");
    if (!current) co_return;
    ui_event::Transitions report;
    report.current = text_field(*current, "transitionName");
    if (auto duration = number_field(*current, "transitionDuration")) {
        // Zero and negative durations become 0 before the cast, because converting a negative
        // double to an unsigned integer is undefined. A fraction is cut off: 300.7 becomes 300.
        report.duration_ms = *duration > 0 ? static_cast<std::uint64_t>(*duration) : 0;
    }
    // A reply without a usable array still leads to a report, with an empty list beside the
    // current transition.
    if (auto transitions = list->find("transitions"); transitions != list->end() && transitions->is_array()) {
        for (const auto& t : *transitions) {
            // An entry without a name is skipped, as there would be nothing to choose it by; a
            // missing "transitionFixed" counts as not fixed.
            if (auto name = text_field(t, "transitionName")) {
                report.list.push_back({*name, bool_field(t, "transitionFixed").value_or(false)});
            }
        }
    }
    events.send(std::move(report));
}

// Brings a Simple-mode profile in line with Korvane's recording settings and reports what OBS
// records with. Without the plugin's encoder list no hardware encoder is chosen.
asio::awaitable<void> apply_recording_profile(obsws::Client& client, const UiEventSender& events) {
    // Read before the profile values because its encoder list decides which hardware key
    // profile_entries gets. It also serves as the finished report when nothing has to be written.
    auto setup = co_await recording_encoder_setup(client);
    if (!setup) co_return;
    recording_settings::RecordingProfile profile;
    // These five reads use get_profile_parameter, which doesn't fall back to the reply's default
    // field. A value that can't be read stays none, and profile_entries gets to see that.
    profile.output_mode = co_await get_profile_parameter(client, "Output", "Mode");
    profile.rec_encoder = co_await get_profile_parameter(client, "SimpleOutput", "RecEncoder");
    profile.rec_quality = co_await get_profile_parameter(client, "SimpleOutput", "RecQuality");
    profile.stream_encoder = co_await get_profile_parameter(client, "SimpleOutput", "StreamEncoder");
    profile.rec_rb = co_await get_profile_parameter(client, "SimpleOutput", "RecRB");
    auto entries = recording_settings::profile_entries(profile, recording_settings::hardware_encoder_key(setup->encoders));
    // With nothing to write, the setup read above still describes the profile, so it goes out as
    // it is and no second read is needed.
    if (entries.empty()) {
        events.send(std::move(*setup));
        co_return;
    }
    // The first refused entry is logged and ends the loop; entries written before it stay in the
    // profile.
    for (const auto& [name, value] : entries) {
        auto written = co_await set_profile_parameter(client, name, value);
        if (!written) {
            events.send(ui_event::Log{fmt::format("Couldn't set OBS's {}: {}", name, written.error().text())});
            break;
        }
    }
    events.send(ui_event::Log{fmt::format("{}, from OBS's next start.", recording_settings::hardware_encoder_name(entries))});
    // The first setup was read before the writes and may hold old values, so the profile is read
    // again. The flag tells the receiver that this report follows a rewrite.
    if (auto fresh = co_await recording_encoder_setup(client)) {
        fresh->just_rewritten = true;
        events.send(std::move(*fresh));
    }
}

}  // namespace

std::optional<std::string> device_setting_of_kind(const std::string& kind, const json& settings) {
    return text_field(settings, private_obs::device_key_of_kind(kind));
}

std::optional<std::string> obs_semantic_version(const json& version_reply) {
    auto text = text_field(version_reply, "obsVersion");
    if (!text) return std::nullopt;
    // OBS writes e.g. "29.0.2" or "30.0.0-rc1"; a fourth number (a packaging revision) is dropped.
    std::string core = *text, rest;
    // The suffix is cut off before the numbers are read, since its letters and dots would spoil
    // them: "30.1.0-rc.1" becomes "30.1.0" and "-rc.1", which is put back at the end unchanged.
    if (auto cut = core.find_first_of("-+"); cut != std::string::npos) {
        rest = core.substr(cut);
        core.resize(cut);
    }
    // Numbers the text doesn't have stay 0, so "30.1" comes out as "30.1.0".
    int numbers[3] = {0, 0, 0};
    std::size_t at = 0;
    // `at` may equal the size after a trailing dot; substr allows that and gives an empty piece.
    // "30." therefore ends at the check below as "30.0.0".
    for (int i = 0; i < 3 && at <= core.size(); ++i) {
        auto dot = core.find('.', at);
        auto piece = core.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        // Only an unusable first number makes the whole version none. A later one ends the reading
        // and leaves the rest at 0: "30.x.2" gives "30.0.0".
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos) {
            if (i == 0) return std::nullopt;
            break;
        }
        numbers[i] = std::stoi(piece);
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return fmt::format("{}.{}.{}{}", numbers[0], numbers[1], numbers[2], rest);
}

// Works in two passes, because a live view found late in the list may show an input that came
// earlier. The first pass only asks, so an error there returns with OBS unchanged; the second
// removes or trims.
asio::awaitable<obsws::Reply<LeftoverCleanup>> cleanup_leftover_shots(obsws::Client& client, std::string program_scene,
                                                                       std::vector<std::string> show_input_names,
                                                                       std::optional<std::string> camera_kind) {
    auto inputs = co_await client.call("GetInputList");
    if (!inputs) co_return obsws::failed(inputs.error());
    std::vector<Leftover> leftovers;
    std::vector<std::string> view_shown;
    for (auto& input : input_entries(*inputs)) {
        // The prefix alone makes an input a candidate, so inputs with other names are never
        // touched here. Names of the open show are left out, as those inputs are in use.
        if (input.name.size() < 5 || !input.name.starts_with("shot-") || in_list(show_input_names, input.name)) continue;
        auto items = co_await items_of_input_in_show_scenes(client, input.name);
        if (!items) co_return obsws::failed(items.error());
        Leftover leftover{input.name, input.kind, std::move(*items), false};
        for (const auto& item : leftover.items) {
            // Items in the other scene don't count towards being live; one item in the Program
            // scene that isn't known to be hidden is enough.
            if (show_scene(item.side_b) != program_scene) continue;
            json data = {{"sceneName", program_scene}, {"sceneItemId", item.id}};
            auto enabled = co_await client.call("GetSceneItemEnabled", std::move(data));
            // Only a clear "false" counts as hidden. When the request fails or the field is
            // missing, the item is taken as visible, so doubt keeps the input instead of pulling
            // it out of Program.
            if (enabled && bool_field(*enabled, "sceneItemEnabled") == false) continue;
            leftover.live = true;
            break;
        }
        // A live view puts another source on Program even if that source has no item of its own
        // there. Its name is kept so that the second pass spares it too.
        if (leftover.live && leftover.kind == "korvane_view") {
            if (auto settings = co_await input_settings(client, leftover.name)) {
                if (auto source = text_field(*settings, "source")) view_shown.push_back(*source);
            }
        }
        leftovers.push_back(std::move(leftover));
    }

    LeftoverCleanup result;
    for (auto& leftover : leftovers) {
        // Liveness is complete only now that the first pass has seen all the inputs.
        if (leftover.live || in_list(view_shown, leftover.name)) {
            // Only inputs that stay are offered for adoption, and only if their kind is the
            // resolved camera kind and their device setting is a text. A removed input would leave
            // the pair pointing at nothing.
            if (camera_kind && *camera_kind == leftover.kind) {
                if (auto settings = co_await input_settings(client, leftover.name)) {
                    if (auto device = device_setting_of_kind(leftover.kind, *settings)) {
                        result.cameras.emplace_back(leftover.name, *device);
                    }
                }
            }
            // A kept leftover loses its places outside the Program scene, while items in it stay.
            // The replies aren't checked, so one refused removal doesn't stop the others.
            for (const auto& item : leftover.items) {
                if (show_scene(item.side_b) == program_scene) continue;
                json data = {{"sceneName", show_scene(item.side_b)}, {"sceneItemId", item.id}};
                co_await client.call("RemoveSceneItem", std::move(data));
            }
            result.left_alone.push_back(leftover.name);
            continue;
        }
        co_await remove_required_items_of(client, leftover.name);
        auto removed = co_await remove_listed_items_and_input(client, leftover.name, leftover.items);
        // A failed removal ends the clean-up with its error. Leftovers further down the list
        // aren't touched, and the caller gets no partial result.
        if (!removed) co_return obsws::failed(removed.error());
        result.removed.push_back(leftover.name);
    }
    co_return result;
}

// `in` is taken by value and lives in the coroutine's frame, which keeps the reference `events`
// valid across every co_await below.
asio::awaitable<void> post_connect(std::shared_ptr<obsws::Client> client, PostConnectInputs in) {
    const auto& events = in.events;
    // 1: events
    if (auto subscribed = co_await client->reidentify(connected_event_subscriptions); !subscribed) {
        events.send(ui_event::Error{fmt::format(
            "Couldn't enable OBS event updates (audio meters/media events may not work until reconnect): {}",
            subscribed.error().text())});
    }
    // 2: input kinds
    auto kinds = in.cells.input_kinds->get();
    events.send(ui_event::Status{fmt::format("Resolved OBS input kinds: {}", input_kinds_summary(kinds))});

    // 3: leftovers of an earlier session
    bool program_is_b = in.cells.program_is_b->get();
    // Stays none when no camera kind was resolved; the clean-up then reports no cameras to adopt.
    std::optional<std::string> camera_kind;
    if (auto it = kinds.find(InputRole::Camera); it != kinds.end()) camera_kind = it->second;
    // Judged by the show as it is now, not as it was when the connection began.
    auto show_inputs = in.show_inputs_now ? in.show_inputs_now->get() : in.show_input_names;
    // The Program side read above decides which scene counts as live during the whole clean-up.
    auto cleanup = co_await cleanup_leftover_shots(*client, show_scene(program_is_b), std::move(show_inputs),
                                                   camera_kind);
    // A failed clean-up is only reported. Neither LiveLeftovers nor AdoptedCameraInputs is sent
    // then, and the connection goes on with the next step.
    if (!cleanup) {
        events.send(ui_event::Error{fmt::format("cleanup: {}", cleanup.error().text())});
    } else {
        auto removed = cleanup->removed.size();
        auto left = cleanup->left_alone.size();
        if (removed > 0) {
            events.send(ui_event::Status{fmt::format("Cleaned up {} leftover shot{} from a previous session.", removed,
                                               removed == 1 ? "" : "s")});
        }
        if (left > 0) {
            events.send(ui_event::Status{fmt::format(
                "{} leftover input{} from a previous session still {} live on Program and were left alone — use "
                "\"🗑 Clear Residual Shots\" (Monitors menu) once you've confirmed it's safe.",
                left, left == 1 ? "" : "s", left == 1 ? "looks" : "look")});
        }
        // Sent even when the list is empty, unlike the status texts above, so the receiver also
        // learns that nothing was left.
        events.send(ui_event::LiveLeftovers{cleanup->left_alone});
        ui_event::AdoptedCameraInputs adopted;
        // The order is turned round here: the clean-up gives (input, device), the event wants
        // device first.
        for (const auto& [input, device] : cleanup->cameras) adopted.pairs.push_back({device, input});
        events.send(std::move(adopted));
    }

    // 4: the connection's background tasks, never awaited
    auto executor = co_await asio::this_coro::executor;
    // One set of signals for this connection, made before the tasks that share it. The event
    // watcher and the visibility poll get the whole set, the scene assignment watch two of its
    // members.
    ConnectionSignals signals{std::make_shared<WakeSignal>(executor), make_shared_cell<ItemChangeSet>(),
                              std::make_shared<WakeSignal>(executor), std::make_shared<std::atomic<bool>>(false)};
    asio::co_spawn(executor, watch_obs_events(client, events, in.cells.client_slot, signals), asio::detached);
    asio::co_spawn(executor, item_visibility_poll(client, events, signals, in.cells.scene_jobs), asio::detached);
    asio::co_spawn(executor, poll_output_status(client, events, in.cells.outputs_poll_paused), asio::detached);
    asio::co_spawn(executor, poll_obs_stats(client, events, stats_poll_every, in.cells.video_lock), asio::detached);
    asio::co_spawn(executor,
                   scene_assignment_watch(client, events, signals.scene_change, signals.scene_collection_changed,
                                          in.cells.program_is_b, in.cells.scene_jobs,
                                          {in.cells.queue_scene_job, in.cells.long_scene_job_limit}, in.timing),
                   asio::detached);
    // A stream key left in OBS by an earlier session goes now (or when the stream it serves ends).
    asio::co_spawn(executor, take_stream_key_back_at_connect(client, events), asio::detached);

    // 5: reports; the outputs after the watcher started, so no change between the two is missed
    co_await report_output_states(*client, events);
    co_await report_transitions(*client, events);
    if (auto folder = co_await client->call("GetRecordDirectory")) {
        if (auto path = text_field(*folder, "recordDirectory")) events.send(ui_event::RecordDirectory{*path});
    }
    // Awaited like the reports before it, so the profile's entries are written, or given up on,
    // before Connected goes out.
    co_await apply_recording_profile(*client, events);
    if (auto version = co_await client->call("GetVersion")) {
        if (auto text = obs_semantic_version(*version)) events.send(ui_event::PluginVersion{*text});
    }

    // 6: hand-over
    in.cells.client_slot->set(client);
    // Sent after the slot is filled, so whoever reacts to it by taking the client from the slot
    // finds it there.
    events.send(ui_event::Connected{});
}

}  // namespace obs
