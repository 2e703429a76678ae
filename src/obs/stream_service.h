#pragma once
// OBS's stream service: a destination handed over right before a stream starts, and its key
// taken back out of OBS once the stream no longer needs it (when that stream ends, on request,
// and at each connect). The key is never logged and never put into a message text.
#include "obs/ui_event.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace obsws {
class Client;
class EventStream;
}  // namespace obsws

namespace obs {

// OBS refused a start or a new service because its stream already runs ("500 OutputRunning").
bool already_streaming(const obsws::Error& error);
inline constexpr const char* already_streaming_text = "OBS was already streaming: that stream goes on.";
// Says so, and reports the running stream's status (UiEvent::StreamStatus) as OBS gives it.
boost::asio::awaitable<void> follow_running_stream(obsws::Client& client, const UiEventSender& events);

// GetStreamServiceSettings as UiEvent::StreamService; nothing when OBS refuses.
boost::asio::awaitable<void> report_stream_service(obsws::Client& client, const UiEventSender& events);

// Start Stream on the service OBS already has: keyframes, then StartStream ("start stream: {}";
// one already running is followed instead).
// A service without a server (none, or blank) starts nothing and is reported with `start_refused`.
boost::asio::awaitable<void> start_stream_on_obs_settings(obsws::Client& client, const UiEventSender& events);

// Blanks the key (and every other field that can hold one, private_obs::settings_without_secrets)
// in OBS's stream service and reads the service back. With `only_when_set` a service that holds
// none is left untouched and nothing is reported.
boost::asio::awaitable<void> take_stream_key_back(obsws::Client& client, const UiEventSender& events,
                                                  bool only_when_set = false);

struct StreamEndWatch {
    std::chrono::milliseconds poll{2000};          // GetStreamStatus between events
    std::chrono::milliseconds never_started{30'000};  // a stream not active this long counts as ended
    std::function<void()> on_started;              // once, when the stream is first seen running
};

// Waits until the stream that is starting or running ends (OBS's stopped event, or its status
// inactive after it had been active or for `never_started`); false when the connection ended
// first. `events` is a subscription taken before the stream was started.
boost::asio::awaitable<bool> wait_for_stream_end(obsws::Client& client, std::shared_ptr<obsws::EventStream> events,
                                                 StreamEndWatch watch = {});

// At connect: an idle stream gets its key taken back at once; a running one when it ends.
boost::asio::awaitable<void> take_stream_key_back_at_connect(std::shared_ptr<obsws::Client> client,
                                                             UiEventSender events);

}  // namespace obs
