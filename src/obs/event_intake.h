#pragma once
// The one task per connection that listens to OBS: OBS's events become UiEvent messages, wake
// the scene assignment watch and the item visibility poll, and fill the set of confirmed item
// visibility changes. When the event stream ends it empties the client slot (if it still holds
// this connection's client) and reports the lost connection. It never sends a request.
#include "obs/ui_event.h"

#include "obs/connection_cells.h"
#include "obs/locked.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace obsws {
class Client;
struct Event;
}  // namespace obsws

namespace obs {

class WakeSignal;

// (scene is "Korvane B", scene item id)
using ItemChangeSet = std::set<std::pair<bool, std::int64_t>>;

// What one connection's listeners share; created afresh for every connection.
struct ConnectionSignals {
    std::shared_ptr<WakeSignal> scene_change;
    Shared<ItemChangeSet> confirmed_item_changes;
    std::shared_ptr<WakeSignal> item_change;
    std::shared_ptr<std::atomic<bool>> scene_collection_changed;
};

boost::asio::awaitable<void> watch_obs_events(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                              Shared<ClientRef> client_slot, ConnectionSignals signals);

// Acts on one event as the table of the intake says (exposed for tests).
void handle_obs_event(const obsws::Event& event, const UiEventSender& events, const ConnectionSignals& signals);

// The plugin's "audio_levels" entries and "input_probe_result" record, read by the rules the
// event pump relies on (the events themselves carry the plugin's event data).
struct LevelEntry {
    std::string name;
    float peak_db = 0;
    bool on_program = false;
    std::vector<float> channel_peaks;
};
struct ProbeChannel {
    float peak_db = 0;
    float rms_db = 0;
    float zero_fraction = 0;
};
struct InputProbeResult {
    std::string input_name;
    std::vector<ProbeChannel> channels;
    std::uint64_t probe_id = 0;
    std::uint64_t frames = 0;
    std::optional<std::pair<float, float>> loudness;  // (integrated LUFS, loud seconds)
    std::optional<std::pair<float, float>> range;     // (floor LUFS, top LUFS)
};

std::vector<LevelEntry> parse_audio_levels(const nlohmann::json& event_data);
std::vector<std::pair<std::string, float>> parse_input_peaks(const nlohmann::json& event_data);
// The capture window named by an input's new settings, or none when they name none.
std::optional<nlohmann::json> capture_window_of(const nlohmann::json& settings);
std::optional<InputProbeResult> parse_input_probe_result(const nlohmann::json& event_data);

}  // namespace obs
