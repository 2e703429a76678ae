// The stream service and the profile's output settings: hand-over and take-back of a stream
// destination, the stream bitrate, Simple-mode recording parameters and the recording folder.
#include "obs/stream_service.h"

#include "base/unicode_text.h"
#include "obs/json_fields.h"
#include "obs/one_shot.h"
#include "obs/output_states.h"
#include "obs/plugin_requests.h"
#include "obs/profile_parameters.h"
#include "obsws/client.h"
#include "private_obs/obs_log.h"
#include "private_obs/profile_secrets.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// A missing type becomes empty text and so isn't custom. Settings that are missing or no object
// leave the server and key at their defaults.
ui_event::StreamService service_of(const json& reply) {
    ui_event::StreamService service;
    service.type = text_field(reply, "streamServiceType").value_or("");
    service.custom = service.type == "rtmp_custom";
    if (auto settings = reply.find("streamServiceSettings"); settings != reply.end() && settings->is_object()) {
        service.server = text_field(*settings, "server");
        service.key = text_field(*settings, "key");
    }
    return service;
}

// A reply without settings, without a server or with a blank one counts as having none;
// start_stream_on_obs_settings then refuses the start.
bool service_has_server(const json& reply) {
    auto settings = reply.find("streamServiceSettings");
    if (settings == reply.end() || !settings->is_object()) return false;
    return !unicode_text::is_blank(text_field(*settings, "server").value_or(""));
}

// OBS writes the service it is handed into its profile (readable by others), and holds it
// itself: a stream that runs needs no copy on disk.
void blank_service_files_while_live() {
    // A failure is only logged: the stream must not stop because its files couldn't be rewritten.
    if (auto secured = private_obs::secure_profile_secrets(true); !secured) private_obs::log(secured.error());
}

}  // namespace

// OBS answers with this status both when a service is handed over and when a start is asked during
// a stream. Callers treat it as a stream to follow, not as an error to show.
bool already_streaming(const obsws::Error& error) { return error.is_status(obsws::status::output_running); }

// The text tells the user why no new stream began; the output states then bring the App in line
// with the one that runs.
asio::awaitable<void> follow_running_stream(obsws::Client& client, const UiEventSender& events) {
    events.send(ui_event::Status{already_streaming_text});
    co_await report_output_states(client, events);
}

// A failed read sends nothing, so the App keeps what it knew of the service.
asio::awaitable<void> report_stream_service(obsws::Client& client, const UiEventSender& events) {
    auto reply = co_await client.call("GetStreamServiceSettings");
    if (!reply) co_return;
    events.send(service_of(*reply));
}

// Only an answered read that shows no server refuses the start. When the read itself fails, the
// start is still tried and its own error is reported.
asio::awaitable<void> start_stream_on_obs_settings(obsws::Client& client, const UiEventSender& events) {
    // OBS without a server fails the start with a message box of its own over Korvane's window.
    if (auto reply = co_await client.call("GetStreamServiceSettings"); reply && !service_has_server(*reply)) {
        auto service = service_of(*reply);
        // The ordinary service event doubles as the refusal: this flag tells it from a plain
        // report.
        service.start_refused = true;
        events.send(std::move(service));
        co_return;
    }
    // Has to come before StartStream, so the stream begins with these settings.
    co_await set_stream_keyframes(client);
    auto started = co_await client.call("StartStream");
    if (!started && already_streaming(started.error())) co_await follow_running_stream(client, events);
    else if (!started) events.send(ui_event::Error{fmt::format("start stream: {}", started.error().text())});
}

// Reads the service, strips its secrets and writes it back, so the type and the remaining settings
// survive. When the read fails nothing is written, since there would be nothing to restore them
// from.
asio::awaitable<void> take_stream_key_back(obsws::Client& client, const UiEventSender& events, bool only_when_set) {
    auto reply = co_await client.call("GetStreamServiceSettings");
    if (!reply) co_return;
    // Tested first because operator[] on a missing key would add it to the reply. Without settings
    // a null goes on to the helpers.
    json settings = reply->contains("streamServiceSettings") ? (*reply)["streamServiceSettings"] : json();
    // Used at connect, where the service may be the user's own without a key: it is then neither
    // rewritten nor reported.
    if (only_when_set && !private_obs::settings_hold_secrets(settings)) co_return;
    json data = {{"streamServiceType", reply->value("streamServiceType", json())},
                 {"streamServiceSettings", private_obs::settings_without_secrets(std::move(settings))}};
    auto set = co_await client.call("SetStreamServiceSettings", std::move(data));
    if (!set) events.send(ui_event::Error{fmt::format("Couldn't take the stream key back from OBS: {}", set.error().text())});
    // OBS kept the service it replaced, key and all, as its backup file.
    else if (auto secured = private_obs::secure_profile_secrets(false); !secured) private_obs::log(secured.error());
    // Also after a failed write, so the App shows what OBS really holds rather than what was asked
    // for.
    co_await report_stream_service(client, events);
}

namespace {

asio::awaitable<void> sleep_for(std::chrono::milliseconds duration) {
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    co_await timer.async_wait(asio::use_awaitable);
}

// An event without "outputState" gives an empty optional, which equals no state.
bool is_stream_state_event(const obsws::Event& event, std::string_view state) {
    return event.type == "StreamStateChanged" && text_field(event.data, "outputState") == state;
}

}  // namespace

// True when the stream has ended or never began, false when the connection closed first. Callers
// take the key back only on true, as nothing can be asked of OBS over a closed connection. The
// events must have been subscribed to before the stream was started or its status read, otherwise
// a quick stop could be missed.
asio::awaitable<bool> wait_for_stream_end(obsws::Client& client, std::shared_ptr<obsws::EventStream> events,
                                          StreamEndWatch watch) {
    using clock = std::chrono::steady_clock;
    // Events are looked at every 200 ms, while the status request goes out only every
    // `watch.poll`. A stop that arrives as an event is thus noticed quickly without asking OBS as
    // often.
    constexpr std::chrono::milliseconds step{200};
    const auto started = clock::now();
    // The first status request is due at once, which finds a stream that was running before the
    // wait.
    auto next_poll = started;
    bool seen_active = false;
    auto now_active = [&] {
        // The event and the status can both report the start; the exchange lets the callback run
        // only for the first of them.
        if (std::exchange(seen_active, true)) return;
        if (watch.on_started) watch.on_started();
    };
    for (;;) {
        // Empties the queue before anything else. A stop that arrived just before the connection
        // closed therefore still counts as an end, since the closed check comes after it.
        while (auto event = events->try_next()) {
            if (is_stream_state_event(*event, "OBS_WEBSOCKET_OUTPUT_STOPPED")) co_return true;
            if (is_stream_state_event(*event, "OBS_WEBSOCKET_OUTPUT_STARTED")) now_active();
        }
        if (!client.is_open()) co_return false;
        if (clock::now() >= next_poll) {
            // Moved on before the answer is known, so a failed request is tried again at the usual
            // pace and not at every step.
            next_poll = clock::now() + watch.poll;
            // The status catches an end whose event this connection was not subscribed to.
            if (auto status = co_await client.call("GetStreamStatus")) {
                // Inactive means ended only once the stream was seen active, because a stream just
                // asked for can take a while to become so. One never seen active is given up after
                // `never_started`: at 30 s, say, an inactive answer after 5 s keeps waiting and
                // one after 31 s ends it. A reply without the field reads as inactive.
                if (bool_field(*status, "outputActive").value_or(false)) {
                    now_active();
                } else if (seen_active || clock::now() - started >= watch.never_started) {
                    co_return true;
                }
            }
        }
        co_await sleep_for(step);
    }
}

asio::awaitable<void> take_stream_key_back_at_connect(std::shared_ptr<obsws::Client> client, UiEventSender events) {
    // Subscribed before the status is read, so a stop between that answer and the wait is already
    // in the queue.
    auto subscription = client->events(100);
    auto status = co_await client->call("GetStreamStatus");
    if (status && bool_field(*status, "outputActive").value_or(false)) {
        // A stream that outlived our last connection keeps its key in OBS until it ends.
        blank_service_files_while_live();
        // The connection closed while the stream may still run; its key stays, and the next
        // connect goes through this again.
        if (!co_await wait_for_stream_end(*client, subscription)) co_return;
    }
    // Also reached when the status request failed. Only a service that holds secrets is touched.
    co_await take_stream_key_back(*client, events, true);
}

void ObsHandle::set_stream_destination(std::string server, std::string key) {
    // The task gets its own copy of this pointer, so it can compare generations later without
    // reaching into the handle.
    auto generation = stream_handover_generation_;
    one_shot(*this, "stream destination", NotConnected::Silent,
             [server = std::move(server), key = std::move(key), generation](
                 ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // Marks this hand-over as the latest. If the first is 1 and a second makes it 2
                 // while the stream runs, the first finds 2 when its wait ends and leaves the key
                 // to the second.
                 auto mine = ++*generation;
                 // Before the hand-over and the start, so the stream's first events are queued
                 // while the calls below are awaited.
                 auto subscription = client->events(100);
                 json data = {{"streamServiceType", "rtmp_custom"},
                              {"streamServiceSettings", {{"server", server}, {"key", key}}}};
                 auto handed = co_await client->call("SetStreamServiceSettings", std::move(data));
                 // OBS keeps the service of a stream that runs: that stream goes on, and is followed.
                 const bool running = !handed && already_streaming(handed.error());
                 if (!handed && !running) {
                     events.send(ui_event::Error{
                         fmt::format("Couldn't hand the stream destination to OBS: {}", handed.error().text())});
                     co_return;
                 }
                 // Stays empty when the stream was already running and no start was asked. That
                 // keeps it apart from a start that failed.
                 std::optional<obsws::Reply<json>> started;
                 if (!running) {
                     // Straight after the hand-over, which made OBS write the key to its profile,
                     // and without waiting for the start.
                     blank_service_files_while_live();
                     co_await report_stream_service(*client, events);
                     co_await set_stream_keyframes(*client);
                     started = co_await client->call("StartStream");
                 }
                 // Stays true when the start fails: no stream needs the key then, so it is taken
                 // back below.
                 bool ended = true;
                 if (started && !*started && !already_streaming(started->error())) {
                     events.send(ui_event::Error{fmt::format("start stream: {}", started->error().text())});
                 } else {
                     // A failed start in this branch can only mean that a stream was already
                     // running, as other errors went to the branch above. Both cases bring the App
                     // up to date before the wait.
                     if (running || (started && !*started)) co_await follow_running_stream(*client, events);
                     // Once more as it runs: nothing of the stream needs the file, whatever OBS wrote
                     // meanwhile. The App hears that it runs even when OBS's own event went astray.
                     // Named, not a temporary in the co_await: GCC 12 destroys such a temporary twice.
                     StreamEndWatch watch;
                     // Captures its own copy of the sender, as the watch is moved into the wait
                     // and runs this later.
                     watch.on_started = [events] {
                         blank_service_files_while_live();
                         events.send(ui_event::StreamStatus{.active = true});
                     };
                     ended = co_await wait_for_stream_end(*client, subscription, std::move(watch));
                 }
                 // A later hand-over owns the service now; the next connect covers a lost connection.
                 if (ended && generation->load() == mine) co_await take_stream_key_back(*client, events);
             });
}

void ObsHandle::restore_stream_service() {
    one_shot(*this, "restore stream service", NotConnected::Silent,
             [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 co_await take_stream_key_back(*client, events);
             });
}

void ObsHandle::read_stream_service() {
    one_shot(*this, "read stream service", NotConnected::Silent,
             [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 co_await report_stream_service(*client, events);
             });
}

void ObsHandle::set_stream_bitrate(std::uint32_t kbps) {
    one_shot(*this, "stream bitrate", NotConnected::Silent,
             [kbps](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // Profile parameters are text, so the number is converted.
                 auto set = co_await set_profile_parameter(*client, "VBitrate", std::to_string(kbps));
                 if (!set)
                     events.send(ui_event::Error{fmt::format("Couldn't set OBS's stream bitrate: {}", set.error().text())});
                 // Read back after a failure too, so the App returns to the bitrate OBS kept.
                 co_await read_output_settings(*client, events);
             });
}

void ObsHandle::set_simple_output_parameter(std::string name, std::string value) {
    one_shot(*this, "simple output parameter", NotConnected::Silent,
             [name = std::move(name), value = std::move(value)](ClientRef client,
                                                                UiEventSender events) -> asio::awaitable<void> {
                 auto set = co_await set_profile_parameter(*client, name, value);
                 if (!set) events.send(ui_event::Error{fmt::format("Couldn't set OBS's recording: {}", set.error().text())});
                 // Asked even when the change was refused, so the App shows the setup that is
                 // really in force.
                 if (auto setup = co_await recording_encoder_setup(*client)) {
                     // Cleared before sending, so the App takes this report as a plain reading of
                     // the setup.
                     setup->just_rewritten = false;
                     events.send(std::move(*setup));
                 }
             });
}

void ObsHandle::refresh_output_settings() {
    one_shot(*this, "output settings", NotConnected::Silent,
             [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 co_await read_output_settings(*client, events);
             });
}

void ObsHandle::set_record_directory(std::string folder) {
    one_shot(*this, "record directory", NotConnected::Silent,
             [folder = std::move(folder)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 json data = {{"recordDirectory", folder}};
                 auto set = co_await client->call("SetRecordDirectory", std::move(data));
                 // Only an unknown request leads to the profile. With another error the request
                 // exists and was refused, so writing around it would be wrong.
                 if (!set && set.error().is_status(obsws::status::unknown_request_type)) {
                     // OBS 29 has no SetRecordDirectory: the folder lives in the profile, per output mode.
                     co_await set_profile_parameter(*client, "FilePath", folder);
                     // The output mode isn't looked up: the folder is written for both, once
                     // through the helper above and once here under "AdvOut".
                     json advanced = {{"parameterCategory", "AdvOut"}, {"parameterName", "RecFilePath"},
                                      {"parameterValue", folder}};
                     co_await client->call("SetProfileParameter", std::move(advanced));
                 }
                 // The event carries the folder OBS reports, not the one asked for. After a
                 // refusal the App therefore hears the folder that is still in use.
                 auto reply = co_await client->call("GetRecordDirectory");
                 if (!reply) co_return;
                 if (auto path = text_field(*reply, "recordDirectory")) events.send(ui_event::RecordDirectory{*path});
             });
}

}  // namespace obs
