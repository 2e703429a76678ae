#include "obs/output_poll.h"

#include "obs/json_fields.h"
#include "obs/output_states.h"
#include "obs/video_outputs.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"

#include <algorithm>

namespace obs {

namespace asio = boost::asio;

namespace {

std::uint64_t whole_secs(std::uint64_t ms) { return ms / 1000; }

}  // namespace

asio::awaitable<std::optional<ui_event::OutputsPolled>> poll_outputs_once(obsws::Client& client) {
    auto stream = co_await client.call("GetStreamStatus");
    auto record = co_await client.call("GetRecordStatus");
    auto replay = co_await client.call("GetReplayBufferStatus");
    // The running video outputs, Korvane's own feeds left out (as a change of OBS's video reads them).
    auto outputs = co_await read_video_outputs(client);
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
    polled.outputs = std::move(outputs).value_or(std::vector<ui_event::VideoOutput>{});
    co_return polled;
}

asio::awaitable<void> poll_output_status(ClientRef client, UiEventSender events, std::shared_ptr<std::atomic<bool>> paused,
                                         OutputPollTiming timing) {
    int failures = 0;
    for (;;) {
        while (paused->load() && client->is_open()) co_await sleep_for(timing.paused_look);
        if (auto polled = co_await poll_outputs_once(*client)) {
            failures = 0;
            events.send(std::move(*polled));
        } else if (++failures >= output_poll_failures_to_end || !client->is_open()) {
            // (A closed connection answers nothing more: the poller lets go of it at once.)
            co_return;
        }
        co_await sleep_for(timing.between_rounds);
    }
}

}  // namespace obs
