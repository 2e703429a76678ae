// Transitions, media inputs, volume, mute and audio monitoring: one-shot commands.
#include "obs/media_audio_commands.h"

#include "obs/hosted_pages.h"
#include "obs/json_fields.h"
#include "obs/one_shot.h"
#include "obs/per_input_reports.h"
#include "obs/scene_assignment.h"
#include "obs/scene_timing_report.h"
#include "obs/shots/inputs.h"
#include "obs/shots/sound.h"
#include "obsws/client.h"
#include "show_records/source_kinds.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

std::int64_t media_position_ms(float seconds) {
    // The negated comparison also catches NaN, which compares false with everything. Positive
    // infinity gives 0 as well, not the largest position.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    // Through the float's shortest decimal, so 0.7f counts as 0.7 and not 0.69999998.
    char text[32];
    // One byte is held back for the terminator strtod needs. The shortest form of a float fits
    // easily in the other 31, so the error code is not looked at.
    auto end = std::to_chars(text, text + sizeof text - 1, seconds).ptr;
    *end = '\0';
    // Rounds down after the decimal round trip: 0.7f becomes "0.7" and gives 700, where widening
    // the float directly would give 699. 1.2345 s gives 1234.
    double ms = std::floor(std::strtod(text, nullptr) * 1000.0);
    // As a double the int64 maximum rounds up to 2^63, so >= is needed to keep that value out of
    // the cast below, where it would overflow. 1e20 s ends here.
    if (ms >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(ms);
}

std::string monitor_type_log_name(std::string_view wire) {
    if (wire == "OBS_MONITORING_TYPE_NONE") return "None";
    if (wire == "OBS_MONITORING_TYPE_MONITOR_ONLY") return "MonitorOnly";
    if (wire == "OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT") return "MonitorAndOutput";
    // A type not known here is logged under its wire name, so it stays recognisable.
    return std::string(wire);
}

std::string monitor_change_text(std::string_view input, const std::optional<std::string>& previous,
                                show::AudioMonitor now) {
    // Wrapping a known value in Some() keeps two cases apart: "Some(None)" means monitoring was
    // off, a bare "None" means the earlier type could not be read.
    std::string before = previous ? fmt::format("Some({})", monitor_type_log_name(*previous)) : std::string("None");
    return fmt::format("Audio monitoring for \"{}\": {} -> {}", input, before,
                       monitor_type_log_name(monitor_type_name(now)));
}

ui_event::MediaStatus media_status_of(std::string input, const json& reply) {
    ui_event::MediaStatus status;
    status.input = std::move(input);
    auto state = text_field(reply, "mediaState").value_or("");
    // 1 is playing, 2 paused and 3 ended; 0 takes every other state as well as a reply without the
    // field.
    status.state = state == "OBS_MEDIA_STATE_PLAYING" ? 1 : state == "OBS_MEDIA_STATE_PAUSED" ? 2
                   : state == "OBS_MEDIA_STATE_ENDED" ? 3 : 0;
    auto milliseconds = [&](const char* key) -> std::optional<std::uint64_t> {
        auto value = number_field(reply, key);
        // A missing, negative or non-finite number stays absent, so it can't be mistaken for
        // position 0. Fractions are cut off: 1500.9 gives 1500.
        if (!value || !(*value >= 0) || !std::isfinite(*value)) return std::nullopt;
        return static_cast<std::uint64_t>(*value);
    };
    status.duration_ms = milliseconds("mediaDuration");
    status.cursor_ms = milliseconds("mediaCursor");
    return status;
}

namespace {

OneShotBody media_action(std::string label, std::string input, std::string action) {
    // The lambda is itself a coroutine and reads its captures from the closure, not from its own
    // frame, so the stored body has to outlive the task it starts. The same holds for the other
    // coroutine lambdas below.
    return [label = std::move(label), input = std::move(input), action = std::move(action)](
               ClientRef client, UiEventSender events) -> asio::awaitable<void> {
        json data = {{"inputName", input}, {"mediaAction", action}};
        co_await labelled_request(*client, events, label, "TriggerMediaInputAction", std::move(data));
    };
}

asio::awaitable<void> settle_for(std::chrono::milliseconds duration) {
    // The timer runs on the awaiting coroutine's executor, so the wait suspends this task without
    // blocking its thread.
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    co_await timer.async_wait(asio::use_awaitable);
}

inline constexpr std::chrono::milliseconds seek_restart_settle{250};

}  // namespace

void ObsHandle::set_transition(std::string name) {
    one_shot(*this, "set transition", NotConnected::Report,
             [name = std::move(name)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // The obs:: prefix is required: inside a member function the plain name would
                 // find ObsHandle::set_transition instead of the free function.
                 co_await obs::set_transition(client, events, name);
             });
}

void ObsHandle::set_transition_duration(std::uint64_t milliseconds) {
    // Clamped before the cast, since a value above the int64 maximum would otherwise turn
    // negative.
    auto ms = static_cast<std::int64_t>(std::min<std::uint64_t>(milliseconds, std::numeric_limits<std::int64_t>::max()));
    one_shot(*this, "set transition duration", NotConnected::Report,
             [ms](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 co_await obs::set_transition_duration(client, events, ms);
             });
}

void ObsHandle::pause_media(std::string input) {
    one_shot(*this, "pause media", NotConnected::Report,
             media_action("pause media", std::move(input), "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_PAUSE"));
}

void ObsHandle::restart_media(std::string input) {
    one_shot(*this, "restart media", NotConnected::Report,
             media_action("restart media", std::move(input), "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART"));
}

void ObsHandle::seek_media(std::vector<MediaSeek> seeks) {
    // Raised once per call, not per seek, so the seeks of one call share a number and don't cancel
    // each other. An empty list still raises it and so drops older seeks that are waiting.
    auto generation = ++*seek_generation_;
    for (auto& seek : seeks) {
        auto ms = media_position_ms(seek.seconds);
        one_shot(*this, "seek media", NotConnected::Report,
                 [generation, counter = seek_generation_, lock = seek_lock_, input = std::move(seek.input), ms,
                  restart = seek.restart](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                     // The lock lets one seek through at a time and is held to the end of the
                     // body, so no other seek can slip in between a restart and its cursor change.
                     auto guard = co_await lock->lock();
                     if (!guard) co_return;
                     // A later call supersedes this one: its positions are the ones wanted now.
                     if (counter->load() != generation) co_return;
                     if (restart) {
                         json action = {{"inputName", input}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART"}};
                         auto restarted = co_await client->call("TriggerMediaInputAction", std::move(action));
                         // A failed restart skips the cursor request of this seek alone; the
                         // others of the call are tasks of their own.
                         if (!restarted) {
                             events.send(ui_event::Error{fmt::format("seek media: {}", restarted.error().text())});
                             co_return;
                         }
                         co_await settle_for(seek_restart_settle);
                     }
                     json cursor = {{"inputName", input}, {"mediaCursor", ms}};
                     co_await labelled_request(*client, events, "seek media", "SetMediaInputCursor", std::move(cursor));
                 });
    }
}

void ObsHandle::poll_media_status(std::vector<std::string> inputs) {
    one_shot(*this, "media status", NotConnected::Silent,
             [inputs = std::move(inputs)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 PerInput report = [client, events](std::string input) {
                     return report_media_status(client, events, std::move(input));
                 };
                 co_await for_each_input(inputs, std::move(report));
             });
}

void ObsHandle::set_volume(std::string input, float gain) {
    // A page of the page host plays its sound from an input of its own, or none at all (which was
    // said when the page opened).
    auto sound = sound_input_of(*hosted_pages(), input);
    // Returns before one_shot, so a page without sound gives no connection error either.
    if (!sound) return;
    input = std::move(*sound);
    one_shot(*this, "set volume", NotConnected::Report,
             [input = std::move(input), gain](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // The gain is a linear factor, not decibels: 0.5 halves the amplitude, about -6
                 // dB. It is sent as given, without clamping.
                 json data = {{"inputName", input}, {"inputVolumeMul", gain}};
                 co_await labelled_request(*client, events, "set volume", "SetInputVolume", std::move(data));
             });
}

void ObsHandle::set_muted(std::string input, bool muted) {
    // A page of the page host plays its sound from an input of its own, or none at all (which was
    // said when the page opened).
    auto sound = sound_input_of(*hosted_pages(), input);
    if (!sound) return;
    // From here on the resolved sound input is the one muted, and the one named in the request.
    input = std::move(*sound);
    one_shot(*this, "set muted", NotConnected::Report,
             [input = std::move(input), muted](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 json data = {{"inputName", input}, {"inputMuted", muted}};
                 co_await labelled_request(*client, events, "set muted", "SetInputMute", std::move(data));
             });
}

void ObsHandle::set_audio_monitor(std::string input, show::AudioMonitor monitor) {
    // A page of the page host plays its sound from an input of its own, or none at all (which was
    // said when the page opened).
    auto sound = sound_input_of(*hosted_pages(), input);
    if (!sound) return;
    input = std::move(*sound);
    one_shot(*this, "set audio monitor", NotConnected::Report,
             [input = std::move(input), monitor](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // Read and set under the connection's lock, so two changes never interleave.
                 auto guard = co_await connection_locks(*client).monitor_type.lock();
                 if (!guard) co_return;
                 std::string wanted(monitor_type_name(monitor));
                 json query = {{"inputName", input}};
                 auto current = co_await client->call("GetInputAudioMonitorType", std::move(query));
                 std::optional<std::string> previous;
                 // A failed read does not stop the change: previous stays empty, the new type is
                 // still sent and the log shows "None" as the earlier value.
                 if (current) {
                     previous = text_field(*current, "monitorType");
                     // An input already set as wanted gets no request and no log line.
                     if (previous == wanted) co_return;
                 }
                 json data = {{"inputName", input}, {"monitorType", wanted}};
                 auto set = co_await client->call("SetInputAudioMonitorType", std::move(data));
                 // Released as soon as the answer is in, so a waiting change can go ahead before
                 // this one has sent its events.
                 guard->release();
                 if (!set) {
                     events.send(ui_event::Error{fmt::format("set audio monitor: {}", set.error().text())});
                     co_return;
                 }
                 events.send(ui_event::Log{monitor_change_text(input, previous, monitor)});
             });
}

void ObsHandle::poll_input_mutes(std::vector<std::string> inputs) {
    // An empty list starts no task at all.
    if (inputs.empty()) return;
    one_shot(*this, "mute status", NotConnected::Silent,
             [inputs = std::move(inputs)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 auto started = std::chrono::steady_clock::now();
                 PerInput report = [client, events](std::string input) {
                     return report_input_muted(client, events, std::move(input));
                 };
                 co_await for_each_input(inputs, std::move(report));
                 // Asked every 2 s: a slow answer is logged, as a status line it would cover the
                 // operator's messages again and again.
                 auto ms = whole_ms_between(started, std::chrono::steady_clock::now());
                 // The time covers all inputs together, from the start of the task body to the
                 // last answer; a run of exactly slow_scene_job_ms is logged too.
                 if (ms >= slow_scene_job_ms)
                     events.send(ui_event::Log{
                         fmt::format("[perf] request_muted_status ({} inputs) took {}ms", inputs.size(), ms)});
             });
}

}  // namespace obs
