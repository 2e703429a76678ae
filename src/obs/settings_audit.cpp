/*
 * Reads media inputs back from OBS and lists where they differ from the show. Both commands hand a
 * job to one_shot, and both jobs go through audit_inputs, which runs audit_input_settings for
 * several inputs at once and joins the results in input order. They part only in what they do with
 * the list: the drift check sends one event, the other writes log lines. Values are compared as
 * text, except the volume, which is first compared as a number.
 */
#include "obs/settings_audit.h"

#include "obs/json_fields.h"
#include "obs/media_audio_commands.h"
#include "obs/one_shot.h"
#include "obs/per_input_reports.h"
#include "obs/scene_timing_report.h"
#include "obs/shots/sound.h"
#include "obsws/client.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

// to_chars writes no terminating zero, so the string is built from the two pointers.
std::string volume_text(float volume) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, volume).ptr;
    return std::string(text, end);
}

// Takes the detour over OBS's own type name so that the expected and the reported value pass
// through the same naming before they are compared.
std::string monitoring_text(show::AudioMonitor monitor) {
    return monitor_type_log_name(monitor_type_name(monitor));
}

namespace {

const char* bool_text(bool value) { return value ? "true" : "false"; }

}  // namespace

asio::awaitable<std::vector<SettingDifference>> audit_input_settings(obsws::Client& client, ShotInputSettings expected) {
    std::vector<SettingDifference> found;
    auto differ = [&](const char* key, std::string wanted, std::string actual) {
        if (wanted != actual) found.push_back({expected.input, key, std::move(wanted), std::move(actual)});
    };
    // A request OBS can't answer skips only the comparisons that needed it.
    json ask = {{"inputName", expected.input}};
    if (auto settings = co_await client.call("GetInputSettings", ask)) {
        const auto object = settings->value("inputSettings", json::object());
        // A missing "looping" counts as false because OBS leaves values at their default out of
        // the reply. A missing "clear_on_media_end" skips its comparison instead.
        differ("looping", bool_text(expected.looping), bool_text(bool_field(object, "looping").value_or(false)));
        // OBS keeps the last frame exactly when it doesn't clear on the end.
        if (auto clear = bool_field(object, "clear_on_media_end"))
            differ("hold_last_frame", bool_text(expected.hold_last_frame), bool_text(!*clear));
        // Compared only when the show expects a file; an input without one in OBS then differs
        // with an empty actual value.
        if (expected.file) differ("file", *expected.file, text_field(object, "local_file").value_or(""));
    }

    if (auto volume = co_await client.call("GetInputVolume", ask)) {
        // The tolerance absorbs rounding on the way through OBS: for an expected 0.5, a reported
        // 0.505 passes and 0.52 is listed.
        if (auto mul = number_field(*volume, "inputVolumeMul"); mul && std::fabs(*mul - expected.gain) > 0.01)
            differ("volume", volume_text(expected.gain), volume_text(static_cast<float>(*mul)));
    }

    if (auto monitor = co_await client.call("GetInputAudioMonitorType", ask)) {
        if (auto type = text_field(*monitor, "monitorType"))
            differ("monitoring", monitoring_text(expected.monitor), monitor_type_log_name(*type));
    }

    if (auto mute = co_await client.call("GetInputMute", ask)) {
        if (auto muted = bool_field(*mute, "inputMuted")) differ("muted", bool_text(expected.muted), bool_text(*muted));
    }
    co_return found;
}

asio::awaitable<std::vector<SettingDifference>> audit_inputs(ClientRef client, std::vector<ShotInputSettings> expected) {
    // Each audit fills its own slot, so the list keeps the inputs' order whatever answers first.
    auto slots = std::make_shared<std::vector<std::vector<SettingDifference>>>(expected.size());
    // Holding the list by reference works because this coroutine's frame owns it and waits below
    // until the audits have ended.
    PerIndex audit_one = [client, slots, &expected](std::size_t i) -> asio::awaitable<void> {
        (*slots)[i] = co_await audit_input_settings(*client, expected[i]);
    };
    co_await for_each_index(expected.size(), std::move(audit_one));
    std::vector<SettingDifference> all;
    for (auto& one : *slots) all.insert(all.end(), one.begin(), one.end());
    co_return all;
}

asio::awaitable<void> request_shot_drift(ClientRef client, UiEventSender events, std::vector<ShotInputSettings> expected) {
    const auto started = std::chrono::steady_clock::now();
    // Taken now because the list is moved away before the log line needs its size.
    const auto count = expected.size();
    ui_event::InputSettingsDrift drift;
    auto found = co_await audit_inputs(client, std::move(expected));
    for (auto& difference : found)
        drift.entries.push_back({std::move(difference.input), std::move(difference.key), std::move(difference.actual),
                                 std::move(difference.expected)});
    if (!drift.entries.empty()) events.send(std::move(drift));
    const auto ms = whole_ms_between(started, std::chrono::steady_clock::now());
    if (ms >= slow_scene_job_ms)
        events.send(ui_event::Log{fmt::format("[perf] request_shot_drift ({} inputs) took {}ms", count, ms)});
}

// With nothing to compare no job is queued at all.
void check_shot_drift(ObsHandle& handle, std::vector<ShotInputSettings> expected) {
    if (expected.empty()) return;
    one_shot(handle, "request shot drift", NotConnected::Silent,
             [expected = std::move(expected)](ClientRef client, UiEventSender events) {
                 // The list is copied into the coroutine's own parameter, so the running check
                 // doesn't depend on this callable's captures.
                 return request_shot_drift(client, events, expected);
             });
}

void audit_shot_inputs(ObsHandle& handle, std::vector<ShotInputSettings> expected) {
    if (expected.empty()) return;
    // The callable is itself a coroutine, so its captured list lives in the closure, which has to
    // exist until the body has started and copied the list into audit_inputs.
    one_shot(handle, "audit input settings", NotConnected::Silent,
             [expected = std::move(expected)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 auto found = co_await audit_inputs(client, expected);
                 for (const auto& d : found)
                     events.send(ui_event::Log{fmt::format("Settings audit: {} {} is {} in OBS, {} in Korvane", d.input,
                                                           d.key, d.actual, d.expected)});
             });
}

}  // namespace obs
