/*
 * Turns OBS's events into messages for the user interface, wake-ups and shared flags.
 * watch_obs_events takes one event at a time from the client's stream and hands it to
 * handle_obs_event, which branches on the event type and ignores types it doesn't know. The parse
 * functions expect loosely typed JSON: an entry without its required fields is dropped, optional
 * fields fall back to a default. The signals belong to one connection, and shared data is written
 * before the wake-up that announces it.
 */
#include "obs/event_intake.h"

#include "obs/json_fields.h"
#include "obs/companion_vendor.h"
#include "obs/output_states.h"
#include "private_obs/scene_names.h"
#include "obs/connection_cells.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"

#include <algorithm>
#include <cmath>

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

// The pointer leads into the given object, so it is valid only while that object lives unchanged;
// a missing key and a value that isn't an array both give null.
const json* array_member(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return (it != object.end() && it->is_array()) ? &*it : nullptr;
}

std::optional<std::uint64_t> non_negative_whole(const json& object, std::string_view key) {
    auto value = whole_field(object, key);
    if (value && *value >= 0) return static_cast<std::uint64_t>(*value);
    // Whole numbers beyond the signed range are still non-negative whole numbers.
    if (object.is_object()) {
        auto it = object.find(key);
        // Takes 18446744073709551615, which no signed 64-bit number can hold. A parsed -1 is
        // stored as signed, so it fails this test too and gives none.
        if (it != object.end() && it->is_number_unsigned()) return it->get<std::uint64_t>();
    }
    return std::nullopt;
}

}  // namespace

std::vector<LevelEntry> parse_audio_levels(const json& event_data) {
    std::vector<LevelEntry> levels;
    auto list = array_member(event_data, "levels");
    if (!list) return levels;
    for (const auto& element : *list) {
        auto name = text_field(element, "name");
        auto peak = number_field(element, "peak_db");
        if (!name || !peak) continue;
        LevelEntry entry{*name, static_cast<float>(*peak), false, {}};
        // The key's presence decides: once on_program is there, active isn't looked at, even if
        // on_program can't be read as a bool and the entry ends up false.
        bool has_on_program = element.is_object() && element.contains("on_program");
        entry.on_program = bool_field(element, has_on_program ? "on_program" : "active").value_or(false);
        if (auto peaks = array_member(element, "channel_peaks")) {
            for (const auto& channel : *peaks) {
                // A channel without a readable db is left out, so a position in channel_peaks
                // needn't be the plugin's channel number.
                if (auto db = number_field(channel, "db")) entry.channel_peaks.push_back(static_cast<float>(*db));
            }
        }
        levels.push_back(std::move(entry));
    }
    return levels;
}

std::vector<std::pair<std::string, float>> parse_input_peaks(const json& event_data) {
    std::vector<std::pair<std::string, float>> peaks;
    auto inputs = array_member(event_data, "inputs");
    if (!inputs) return peaks;
    for (const auto& input : *inputs) {
        auto name = text_field(input, "inputName");
        if (!name) continue;
        double peak = 0.0;
        // The loudest channel wins, judged by the element at index 1. An input without usable
        // channels keeps 0 and is still listed.
        if (auto channels = array_member(input, "inputLevelsMul")) {
            for (const auto& channel : *channels) {
                if (channel.is_array() && channel.size() >= 2 && channel[1].is_number()) {
                    peak = std::max(peak, channel[1].get<double>());
                }
            }
        }
        // A peak of 0.5 gives about -6 dB. Zero has no finite logarithm, so it becomes -100; that
        // is no lower bound, as 0.000001 gives -120.
        float db = peak > 0.0 ? static_cast<float>(20.0 * std::log10(peak)) : -100.0f;
        peaks.emplace_back(*name, db);
    }
    return peaks;
}

std::optional<json> capture_window_of(const json& settings) {
    if (!settings.is_object()) return std::nullopt;
    // Settings without a type pass; only a type that is there and isn't 1 rules them out.
    if (auto type = whole_field(settings, "type"); type && *type != 1) return std::nullopt;
    // Linux's window capture keeps the window as "capture_window" ("id\r\nname\r\nclass").
    if (auto x = settings.find("capture_window"); x != settings.end() && x->is_string() && !x->get<std::string>().empty())
        return *x;
    auto window = settings.find("window");
    if (window == settings.end()) return std::nullopt;
    if (window->is_string() && !window->get<std::string>().empty()) return *window;
    // The window may be a string or a whole number and is returned in the form it came in; 0
    // counts as no window, like an empty string.
    if (auto id = whole_field(settings, "window"); id && *id != 0) return *window;
    return std::nullopt;
}

std::optional<InputProbeResult> parse_input_probe_result(const json& event_data) {
    auto channels = array_member(event_data, "channels");
    if (!channels) return std::nullopt;
    InputProbeResult result;
    // An incomplete channel is skipped and the record survives, whereas a missing probe_id,
    // input_name or frames below voids the whole record.
    for (const auto& channel : *channels) {
        auto peak = number_field(channel, "peak_db");
        auto rms = number_field(channel, "rms_db");
        auto zeros = number_field(channel, "zero_fraction");
        if (peak && rms && zeros) {
            result.channels.push_back(
                {static_cast<float>(*peak), static_cast<float>(*rms), static_cast<float>(*zeros)});
        }
    }
    auto probe_id = non_negative_whole(event_data, "probe_id");
    auto input_name = text_field(event_data, "input_name");
    auto frames = non_negative_whole(event_data, "frames");
    if (!probe_id || !input_name || !frames) return std::nullopt;
    result.probe_id = *probe_id;
    result.input_name = *input_name;
    result.frames = *frames;
    // loud_ms counts only beside a loudness: 2500 becomes 2.5 s, and a missing one 0 s.
    if (auto lufs = number_field(event_data, "loudness_lufs")) {
        auto loud_ms = non_negative_whole(event_data, "loud_ms").value_or(0);
        result.loudness = std::pair{static_cast<float>(*lufs), static_cast<float>(static_cast<double>(loud_ms) / 1000.0)};
    }
    auto floor = number_field(event_data, "floor_lufs");
    auto top = number_field(event_data, "top_lufs");
    if (floor && top) result.range = std::pair{static_cast<float>(*floor), static_cast<float>(*top)};
    return result;
}

void handle_obs_event(const obsws::Event& event, const UiEventSender& events, const ConnectionSignals& signals) {
    const auto& data = event.data;
    const auto& type = event.type;
    if (type == "CurrentSceneCollectionChanged") {
        // Stored before the message goes out, so whoever reacts to the message finds the flag
        // already set.
        signals.scene_collection_changed->store(true);
        events.send(ui_event::SceneCollectionChanged{text_field(data, "sceneCollectionName").value_or("")});
    } else if (type == "VendorEvent") {
        if (text_field(data, "vendorName") != plugin_vendor) return;
        auto vendor_type = text_field(data, "eventType");
        // A named object because vendor_data is a reference: it must outlive the branches below,
        // and the event data is not copied to get there.
        const json empty = json::object();
        const json& vendor_data = data.contains("eventData") ? data["eventData"] : empty;
        if (vendor_type == "audio_levels") {
            events.send(ui_event::PluginAudioLevels{vendor_data});
        } else if (vendor_type == "input_probe_result") {
            // Parsed only as a check; the message carries the plugin's data as it came.
            if (parse_input_probe_result(vendor_data)) events.send(ui_event::MicCheckResult{vendor_data});
        }
    } else if (type == "InputSettingsChanged") {
        auto input = text_field(data, "inputName");
        auto settings = data.is_object() && data.contains("inputSettings") ? data["inputSettings"] : json();
        if (auto window = capture_window_of(settings); window && input) {
            events.send(ui_event::InputSettingsChanged{*input, *window});
        }
    } else if (type == "InputVolumeMeters") {
        ui_event::InputMeters meters;
        for (auto& [input, level] : parse_input_peaks(data)) meters.levels.push_back({std::move(input), level});
        events.send(std::move(meters));
    } else if (type == "MediaInputPlaybackEnded") {
        events.send(ui_event::MediaEnded{text_field(data, "inputName").value_or("")});
    } else if (type == "StreamStateChanged") {
        events.send(stream_state_of_event(data));
    } else if (type == "RecordStateChanged") {
        events.send(record_state_of_event(data));
        auto path = text_field(data, "outputPath");
        // Sent after the state message, and only when the stopped state comes with a path.
        if (text_field(data, "outputState") == "OBS_WEBSOCKET_OUTPUT_STOPPED" && path) {
            events.send(ui_event::RecordingSaved{*path});
        }
    } else if (type == "ReplayBufferSaved") {
        events.send(ui_event::ReplaySaved{text_field(data, "savedReplayPath").value_or("")});
    } else if (type == "SceneItemEnableStateChanged") {
        auto scene = text_field(data, "sceneName");
        auto id = whole_field(data, "sceneItemId");
        if (!scene || !id || (*scene != scene_a && *scene != scene_b)) return;
        bool scene_is_b = *scene == scene_b;
        // Filled before the wake-up, so the woken poll finds the change. Item 7 of scene_b is kept
        // as (true, 7); a repeat before the set is emptied adds nothing, and the new visibility
        // itself isn't stored.
        signals.confirmed_item_changes->with([&](ItemChangeSet& set) { set.emplace(scene_is_b, *id); });
        signals.item_change->fire();
    } else if (type == "CurrentProgramSceneChanged" || type == "CurrentPreviewSceneChanged" ||
               type == "StudioModeStateChanged") {
        signals.scene_change->fire();
    }
}

asio::awaitable<void> watch_obs_events(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                       Shared<ClientRef> client_slot, ConnectionSignals signals) {
    auto stream = client->events(100);
    if (!stream) co_return;
    while (auto event = co_await stream->next()) handle_obs_event(*event, events, signals);
    // The connection ended: the item poll wakes to find it closed and lets its client go.
    signals.item_change->fire();
    // When the slot is already empty or holds a newer connection's client, nothing is taken and no
    // ConnectionLost is sent.
    if (take_client_if(client_slot, client.get())) events.send(ui_event::ConnectionLost{});
}

}  // namespace obs
