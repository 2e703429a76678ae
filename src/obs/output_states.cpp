/*
 * Turns OBS's JSON about its outputs into the window's stream and record states, and into a list
 * of live output names. Replies and events are read differently: a reply must carry
 * "outputActive", while an event is judged by its "outputState" first. Missing details fall back
 * to zero, false or empty text, so a sparse answer still gives a status. The functions keep no
 * state between calls.
 */
#include "obs/output_states.h"

#include "obs/json_fields.h"
#include "obsws/client.h"

#include <algorithm>
#include <cctype>

namespace obs {
using nlohmann::json;

namespace {

constexpr std::string_view stopped = "OBS_WEBSOCKET_OUTPUT_STOPPED";

// Missing, negative and non-whole values all read as 0, so the cast to unsigned can't wrap a
// negative into a huge count.
std::uint64_t count_field(const json& object, std::string_view key) {
    auto value = whole_field(object, key);
    return value && *value > 0 ? static_cast<std::uint64_t>(*value) : 0;
}

// An event without a state names only whether the output is active.
bool live_in_event(const json& data) {
    // Any state but the stopped one counts as live, including states this code doesn't name.
    if (auto state = text_field(data, "outputState")) return *state != stopped;
    return bool_field(data, "outputActive").value_or(false);
}

// Outputs that run as long as OBS does, whatever the show does.
bool always_running(std::string_view kind) {
    if (kind == "korvane_video_feed") return true;
    std::string lower(kind);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("ndi") != std::string::npos;
}

}  // namespace

// An unreadable list is an error and not an empty list, so a caller can tell "nothing is live"
// from "can't say".
korvane::Result<std::vector<std::string>> live_outputs_of(const json& reply) {
    auto outputs = reply.is_object() ? reply.find("outputs") : reply.end();
    if (!reply.is_object() || outputs == reply.end() || !outputs->is_array())
        return korvane::fail("its answer had no list of outputs");
    std::vector<std::string> live;
    for (const auto& output : *outputs) {
        if (!bool_field(output, "outputActive").value_or(false)) continue;
        if (always_running(text_field(output, "outputKind").value_or(""))) continue;
        // A nameless output still gets an entry: dropping it would make a live output look absent.
        live.push_back(text_field(output, "outputName").value_or("an output without a name"));
    }
    return live;
}

// The limits are copied into the returned function, which can therefore outlive this call. A
// failed request comes back as an error with the request's own text.
private_obs::LiveOutputsQuestion one_off_live_outputs_question(OneOffLimits limits) {
    return [limits](std::uint16_t port, const std::string& password) -> korvane::Result<std::vector<std::string>> {
        auto send = [](obsws::Client& client) { return client.call("GetOutputList"); };
        auto reply = one_off_request_blocking(port, password, send, limits);
        if (!reply) return korvane::fail(reply.error());
        return live_outputs_of(*reply);
    };
}

std::optional<ui_event::StreamStatus> stream_status_of(const json& reply) {
    auto active = bool_field(reply, "outputActive");
    if (!active) return std::nullopt;
    ui_event::StreamStatus status;
    status.active = *active;
    status.reconnecting = bool_field(reply, "outputReconnecting").value_or(false);
    status.timecode = text_field(reply, "outputTimecode").value_or("");
    status.duration_ms = count_field(reply, "outputDuration");
    status.congestion = number_field(reply, "outputCongestion").value_or(0.0);
    status.bytes = count_field(reply, "outputBytes");
    status.skipped_frames = count_field(reply, "outputSkippedFrames");
    status.total_frames = count_field(reply, "outputTotalFrames");
    return status;
}

std::optional<ui_event::RecordStatus> record_status_of(const json& reply) {
    auto active = bool_field(reply, "outputActive");
    if (!active) return std::nullopt;
    return ui_event::RecordStatus{*active, bool_field(reply, "outputPaused").value_or(false)};
}

ui_event::StreamStatus stream_state_of_event(const json& data) {
    ui_event::StreamStatus status;
    status.active = live_in_event(data);
    // A missing state compares unequal to the text, so an event without one reads as not
    // reconnecting.
    status.reconnecting = text_field(data, "outputState") == "OBS_WEBSOCKET_OUTPUT_RECONNECTING";
    return status;
}

ui_event::RecordStatus record_state_of_event(const json& data) {
    return {live_in_event(data), text_field(data, "outputState") == "OBS_WEBSOCKET_OUTPUT_PAUSED"};
}

// The two requests run one after the other, and a failure of the first doesn't keep the second
// from being asked.
boost::asio::awaitable<void> report_output_states(obsws::Client& client, const UiEventSender& events) {
    if (auto reply = co_await client.call("GetStreamStatus"))
        if (auto status = stream_status_of(*reply)) events.send(std::move(*status));
    if (auto reply = co_await client.call("GetRecordStatus"))
        if (auto status = record_status_of(*reply)) events.send(*status);
}

}  // namespace obs
