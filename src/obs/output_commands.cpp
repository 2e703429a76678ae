// Streaming, recording and the replay buffer: the one-shot commands and their shared steps.
#include "obs/output_commands.h"

#include "diagnostics/log.h"
#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/one_shot.h"
#include "obs/output_stop.h"
#include "obs/plugin_requests.h"
#include "obs/stream_service.h"
#include "obsws/client.h"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using namespace asio::experimental::awaitable_operators;
using json = nlohmann::json;

std::optional<ReplayBufferSettings> read_replay_buffer_settings(const json& output_settings) {
    if (!output_settings.is_object()) return std::nullopt;
    auto it = output_settings.find("max_time_sec");
    if (it == output_settings.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) return ReplayBufferSettings{it->get<std::uint64_t>()};
    auto value = it->get<std::int64_t>();
    if (value < 0) return std::nullopt;
    return ReplayBufferSettings{static_cast<std::uint64_t>(value)};
}

namespace {

// Keyframes first, then the start request; a failure reads "{label}: {}".
OneShotBody start_output(std::string label, std::string request) {
    return [label = std::move(label), request = std::move(request)](ClientRef client,
                                                                    UiEventSender events) -> asio::awaitable<void> {
        co_await set_stream_keyframes(*client);
        co_await labelled_request(*client, events, label, request, nullptr);
    };
}

OneShotBody plain_request(std::string label, std::string request) {
    return [label = std::move(label), request = std::move(request)](ClientRef client,
                                                                    UiEventSender events) -> asio::awaitable<void> {
        co_await labelled_request(*client, events, label, request, nullptr);
    };
}

}  // namespace

void ObsHandle::start_streaming() {
    one_shot(*this, "start stream", NotConnected::Report, [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
        co_await start_stream_on_obs_settings(*client, events);
    });
}

void ObsHandle::stop_streaming() {
    one_shot(*this, "stop stream", NotConnected::Report, [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
        auto reply = co_await stop_output(*client, "StopStream");
        if (!reply) events.send(ui_event::Error{fmt::format("stop stream: {}", reply.error().text())});
    });
}

void ObsHandle::start_recording() {
    one_shot(*this, "start record", NotConnected::Report, start_output("start record", "StartRecord"));
}

void ObsHandle::stop_recording() {
    one_shot(*this, "stop record", NotConnected::Report, [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
        auto reply = co_await stop_output(*client, "StopRecord");
        if (!reply) {
            events.send(ui_event::Error{fmt::format("stop record: {}", reply.error().text())});
            co_return;
        }
        // The recording did stop; OBS's own event names the file when this reply doesn't.
        if (auto path = text_field(*reply, "outputPath"); path && !path->empty())
            events.send(ui_event::RecordingStopped{*path});
        else
            diagnostics::log("Recording stopped; OBS's answer named no file");
    });
}

void ObsHandle::save_replay() {
    one_shot(*this, "save replay", NotConnected::Report, plain_request("save replay", "SaveReplayBuffer"));
}

void ObsHandle::start_replay_buffer() {
    one_shot(*this, "replay buffer length", NotConnected::Silent,
             [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 json query = {{"outputName", "Replay Buffer"}};
                 auto reply = co_await client->call("GetOutputSettings", std::move(query));
                 if (!reply) co_return;
                 auto found = reply->find("outputSettings");
                 if (found == reply->end()) co_return;
                 if (auto settings = read_replay_buffer_settings(*found))
                     events.send(ui_event::ReplayBufferStarted{settings->max_time_sec});
             });
    one_shot(*this, "start replay buffer", NotConnected::Report,
             start_output("start replay buffer", "StartReplayBuffer"));
}

void ObsHandle::stop_replay_buffer() {
    one_shot(*this, "stop replay buffer", NotConnected::Report, plain_request("stop replay buffer", "StopReplayBuffer"));
}

}  // namespace obs
