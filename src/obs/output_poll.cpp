#include "obs/output_poll.h"

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/output_states.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"

#include <algorithm>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

std::uint64_t whole_secs(std::uint64_t ms) { return ms / 1000; }

std::vector<ui_event::VideoOutput> outputs_of(const json& list, const char* kind_key) {
    std::vector<ui_event::VideoOutput> out;
    if (!list.is_array()) return out;
    for (const auto& element : list) {
        auto name = text_field(element, "name");
        if (!name && element.is_object()) name = text_field(element, "outputName");
        if (!name) continue;
        out.push_back({*name, text_field(element, kind_key).value_or("")});
    }
    return out;
}

}  // namespace

std::optional<std::vector<ui_event::VideoOutput>> plugin_video_outputs(const json& reply) {
    if (!reply.is_object() || bool_field(reply, "ok") != true) return std::nullopt;
    auto outputs = reply.find("outputs");
    if (outputs == reply.end()) return std::vector<ui_event::VideoOutput>{};
    return outputs_of(*outputs, "kind");
}

std::vector<ui_event::VideoOutput> obs_video_outputs(const json& reply) {
    return outputs_of(reply.value("outputs", json::array()), "outputKind");
}

asio::awaitable<std::optional<ui_event::OutputsPolled>> poll_outputs_once(obsws::Client& client) {
    auto stream = co_await client.call("GetStreamStatus");
    auto record = co_await client.call("GetRecordStatus");
    auto replay = co_await client.call("GetReplayBufferStatus");
    std::string vendor(plugin_vendor);
    std::optional<std::vector<ui_event::VideoOutput>> outputs;
    auto plugin_list = co_await client.call_vendor(vendor, "list_video_outputs");
    if (plugin_list) outputs = plugin_video_outputs(*plugin_list);
    if (!outputs) {
        auto listed = co_await client.call("GetOutputList");
        outputs = listed ? obs_video_outputs(*listed) : std::vector<ui_event::VideoOutput>{};
    }
    std::erase_if(*outputs, [](const ui_event::VideoOutput& output) { return output.kind == "korvane_video_feed"; });
    if (!stream || !record) co_return std::nullopt;
    auto stream_status = stream_status_of(*stream);
    auto record_status = record_status_of(*record);
    if (!stream_status || !record_status) co_return std::nullopt;
    ui_event::OutputsPolled polled;
    polled.stream_active = stream_status->active;
    polled.stream_reconnecting = stream_status->reconnecting;
    polled.stream_secs = whole_secs(stream_status->duration_ms);
    polled.stream_bytes = stream_status->bytes;
    polled.record_active = record_status->active;
    polled.record_paused = record_status->paused;
    polled.record_secs = whole_secs(static_cast<std::uint64_t>(std::max<std::int64_t>(whole_field(*record, "outputDuration").value_or(0), 0)));
    // A replay buffer OBS can't tell about (none configured) isn't running.
    polled.replay_buffer_active = replay && bool_field(*replay, "outputActive").value_or(false);
    polled.outputs = std::move(*outputs);
    co_return polled;
}

asio::awaitable<void> poll_output_status(ClientRef client, UiEventSender events, std::shared_ptr<std::atomic<bool>> paused,
                                         OutputPollTiming timing) {
    int failures = 0;
    for (;;) {
        while (paused->load()) co_await sleep_for(timing.paused_look);
        if (auto polled = co_await poll_outputs_once(*client)) {
            failures = 0;
            events.send(std::move(*polled));
        } else if (++failures >= output_poll_failures_to_end) {
            co_return;
        }
        co_await sleep_for(timing.between_rounds);
    }
}

}  // namespace obs
