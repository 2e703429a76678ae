/*
 * Brings the sound and playback of one OBS input in line with its shot, one awaited request after
 * another. Nothing is kept here between calls: monitoring type and level filter are read back from
 * OBS first, so repeating a wish that OBS already meets writes nothing. shot_level_gain decides
 * which gain sync_level_filter is to keep, while plays_media_file and in_point_ms decide what
 * reset_playhead sends.
 */
#include "obs/shots/sound.h"

#include "obs/shots/inputs.h"
#include "obsws/client.h"

#include <cmath>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

// Drops the reply's body and keeps only whether the request went through, or its error.
Outcome sound_step(const obsws::Reply<json>& reply) {
    if (!reply) return obsws::failed(reply.error());
    return {};
}

}  // namespace

std::string_view monitor_type_name(show::AudioMonitor monitor) {
    switch (monitor) {
        case show::AudioMonitor::Off: return "OBS_MONITORING_TYPE_NONE";
        case show::AudioMonitor::MonitorOnly: return "OBS_MONITORING_TYPE_MONITOR_ONLY";
        case show::AudioMonitor::MonitorAndOutput: return "OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT";
    }
    // Reached only by a value outside the enumerators, which then counts as no monitoring.
    return "OBS_MONITORING_TYPE_NONE";
}

asio::awaitable<obsws::Reply<MonitorChange>> set_audio_monitor_if_needed(obsws::Client& client, std::string input,
                                                                         show::AudioMonitor monitor) {
    // Held until the coroutine ends, across both requests: no other holder can change the type
    // between them, so `before` is the type this write replaces.
    auto guard = co_await connection_locks(client).monitor_type.lock();
    if (!guard) co_return obsws::failed(obsws::Error::transport("the wait for the monitor lock was given up"));
    std::string wanted(monitor_type_name(monitor));
    json query = {{"inputName", input}};
    auto current = co_await client.call("GetInputAudioMonitorType", std::move(query));
    // A failed read does not end the step: the type is then written blind, reported as changed
    // with `before` left empty.
    MonitorChange change{true, std::nullopt};
    if (current) {
        auto found = current->value("monitorType", json());
        if (found == wanted) co_return MonitorChange{};
        if (found.is_string()) change.before = found.get<std::string>();
    }
    json data = {{"inputName", input}, {"monitorType", wanted}};
    auto written = co_await client.call("SetInputAudioMonitorType", std::move(data));
    if (!written) co_return obsws::failed(written.error());
    co_return change;
}

// A level counts only while `measured_for` equals what plays now: the source of a video or sound
// shot, the microphone of a camera. A level measured for a.mp4 gives none once the shot plays
// b.mp4, and other source types give none at all.
std::optional<float> shot_level_gain(const ObsShot& shot) {
    if (!shot.level || shot.level->measured_for.empty()) return std::nullopt;
    using show::SourceType;
    const std::string* measured_on = nullptr;
    if (shot.source_type == SourceType::Video || shot.source_type == SourceType::Audio) measured_on = &shot.source_ref;
    if (shot.source_type == SourceType::Camera && shot.mic_device) measured_on = &*shot.mic_device;
    if (!measured_on || *measured_on != shot.level->measured_for) return std::nullopt;
    return shot.level->trim_db;
}

asio::awaitable<Outcome> sync_level_filter(obsws::Client& client, std::string input, std::optional<float> gain_db,
                                           const FilterList* listed) {
    auto filters = co_await listed_or_read(client, input, listed);
    if (!filters) co_return obsws::failed(filters.error());
    // Points into the list, which must therefore stay unchanged until the last use below.
    const json* existing = nullptr;
    for (const auto& f : *filters)
        if (f.is_object() && f.value("filterName", json()) == "Korvane level") existing = &f;
    if (!gain_db) {
        if (!existing) co_return Outcome{};
        json data = {{"sourceName", input}, {"filterName", "Korvane level"}};
        co_return sound_step(co_await client.call("RemoveSourceFilter", std::move(data)));
    }
    json settings = {{"db", *gain_db}};
    if (existing) {
        auto db = existing->value("filterSettings", json::object()).value("db", json());
        // A missing or non-numeric "db" counts as different and is written. With -3.0 held, a wish
        // of -3.005 is left alone and one of -3.02 is sent.
        if (!(db.is_number() && std::fabs(db.get<double>() - *gain_db) < 0.01)) {
            json data = {{"sourceName", input}, {"filterName", "Korvane level"}, {"filterSettings", settings},
                         {"overlay", true}};
            auto set = sound_step(co_await client.call("SetSourceFilterSettings", std::move(data)));
            if (!set) co_return set;
        }
        // The position is checked even when the gain was right; a filter that is not first, or was
        // just made, goes on to the index request below.
        if (existing->value("filterIndex", json()) == 0) co_return Outcome{};
    } else {
        json data = {{"sourceName", input}, {"filterName", "Korvane level"}, {"filterKind", "gain_filter"},
                     {"filterSettings", settings}};
        auto made = sound_step(co_await client.call("CreateSourceFilter", std::move(data)));
        if (!made) co_return made;
    }
    json index = {{"sourceName", input}, {"filterName", "Korvane level"}, {"filterIndex", 0}};
    co_return sound_step(co_await client.call("SetSourceFilterIndex", std::move(index)));
}

// The result is the failure, so none means success. A failed request, an "ok" that is missing or
// not true, and an answer without a boolean "mono" each give a text.
asio::awaitable<std::optional<std::string>> request_mono(obsws::Client& client, std::string input) {
    json data = {{"input_name", input}, {"mono", true}};
    auto reply = co_await client.call_vendor("korvane", "mono", std::move(data));
    if (!reply) co_return reply.error().text();
    auto ok = reply->value("ok", json());
    if (ok != true) {
        auto error = reply->value("error", json());
        co_return error.is_string() ? error.get<std::string>() : std::string("no answer");
    }
    if (!reply->value("mono", json()).is_boolean()) co_return std::string("no state in the answer");
    co_return std::nullopt;
}

std::optional<std::int64_t> in_point_ms(float seconds) {
    // Written as !(seconds > 0) so that NaN is caught too. The upper bound keeps the product, at
    // most about 9.2e18, inside a 64-bit integer.
    if (!(seconds > 0) || !std::isfinite(seconds) || seconds >= 9.2e15f) return std::nullopt;
    // Fractions of a millisecond are cut off: 1.5 s gives 1500, 0.0004 s gives 0.
    return static_cast<std::int64_t>(static_cast<double>(seconds) * 1000.0);
}

bool plays_media_file(const ObsShot& shot) {
    return shot.source_type == show::SourceType::Video ||
           (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File);
}

asio::awaitable<Outcome> reset_playhead(obsws::Client& client, const ObsShot& shot) {
    if (!plays_media_file(shot)) co_return Outcome{};
    json restart = {{"inputName", shot.input_name}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART"}};
    // The restart comes before the seek because it moves the playhead to the start and would undo
    // an earlier seek.
    auto restarted = sound_step(co_await client.call("TriggerMediaInputAction", std::move(restart)));
    if (!restarted) co_return restarted;
    if (auto ms = in_point_ms(shot.time_in)) {
        json cursor = {{"inputName", shot.input_name}, {"mediaCursor", *ms}};
        co_await client.call("SetMediaInputCursor", std::move(cursor));  // a failed seek leaves it at its start
    }
    co_return Outcome{};
}

}  // namespace obs
