/*
 * Measures a device input for a short time without touching the live one. A request makes a
 * private copy of the input on the UI thread, hangs probe_callback on it and replies at once with
 * an id; the audio callback then adds up levels in a Stats, and a waiting thread calls finish,
 * which takes the copy down and sends the figures as an "input_probe_result" event. Running probes
 * sit in PROBES under PROBES_LOCK, while a Stats has its own lock. A second request reads or sets
 * an input's force-mono flag.
 */
#include "input_probe.h"

#include "calldata.h"
#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "loudness.h"
#include "metering.h"
#include "obs_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace input_probe {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace probe_host {
KORVANE_HOST_FN(obs_get_source_by_name);
KORVANE_HOST_FN(obs_source_release);
KORVANE_HOST_FN(obs_source_get_id);
KORVANE_HOST_FN(obs_source_get_settings);
KORVANE_HOST_FN(obs_data_get_json);
KORVANE_HOST_FN(obs_data_create_from_json);
KORVANE_HOST_FN(obs_data_create);
KORVANE_HOST_FN(obs_data_release);
KORVANE_HOST_FN(obs_data_set_double);
KORVANE_HOST_FN(obs_data_set_array);
KORVANE_HOST_FN(obs_data_array_create);
KORVANE_HOST_FN(obs_data_array_push_back);
KORVANE_HOST_FN(obs_data_array_release);
KORVANE_HOST_FN(obs_source_create_private);
KORVANE_HOST_FN(obs_source_add_audio_capture_callback);
KORVANE_HOST_FN(obs_source_remove_audio_capture_callback);
KORVANE_HOST_FN(obs_source_get_flags);
KORVANE_HOST_FN(obs_source_set_flags);
KORVANE_HOST_FN(obs_queue_task);
}  // namespace probe_host

// Counted from the first packet and not from the making of the copy, so a device that is slow to
// open still has its first 200 ms of sound left out.
constexpr auto WARMUP = 200ms;
constexpr std::array<std::string_view, 4> DEVICE_INPUT_KINDS = {"coreaudio_input_capture", "wasapi_input_capture",
                                                                "pulse_input_capture", "alsa_input_capture"};

// Raw sums for one channel; result_event turns them into decibels and fractions by dividing by the
// shared frame count in Stats. The sum is a double, as small squares added to a large float total
// would get lost.
struct ChannelStats {
    double sum_sq = 0;
    std::uint64_t zeros = 0;
    float peak = 0;
};

// Written by the audio callback and read by finish, both under `lock`. OBS holds a plain pointer
// to it, so it has to stay alive until the callback is removed.
struct Stats {
    std::mutex lock;
    std::vector<ChannelStats> channels;
    loudness::Loudness loudness;
    Clock::time_point created = Clock::now();
    // Time from `created` to the first packet. Empty means that no sound data has come at all.
    std::optional<Clock::duration> first_packet;
    std::uint64_t packets = 0;
    // Part of `packets`, not in addition to it.
    std::uint64_t warmup_packets = 0;
    // Measured frames per channel, without the warm-up: two channels of 480 samples add 480, not
    // 960.
    std::uint64_t frames = 0;
    Stats(std::uint32_t rate, std::size_t count) : channels(count), loudness(rate, count) {}
};

// `source` carries the one reference that came from creating the copy. Whoever takes a Probe out
// of PROBES has to remove its callback and see to that reference.
struct Probe {
    std::string input_name;
    std::string kind;
    obs_source_t* source = nullptr;
    std::shared_ptr<Stats> stats;
};

std::mutex PROBES_LOCK;
std::map<std::uint64_t, Probe> PROBES;
// Ids start at 1 and are used up even when OBS then fails to make the copy, so gaps are normal.
std::atomic<std::uint64_t> NEXT_ID{1};

bool contains_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Called by OBS with the copy's audio. The last parameter, OBS's muted state, is ignored, so
// muting doesn't change the figures.
void probe_callback(void* param, obs_source_t*, const audio_data* data, bool) {
    metering::ffi_guard("input_probe_callback", [&] {
        auto* stats = static_cast<Stats*>(param);
        if (!stats || !data) return;
        std::lock_guard hold(stats->lock);
        auto elapsed = Clock::now() - stats->created;
        if (!stats->first_packet) stats->first_packet = elapsed;
        stats->packets += 1;
        // With a first packet at 120 ms after creation, packets up to 320 ms land here. The first
        // packet itself has a distance of 0, so it is a warm-up packet too.
        if (elapsed - *stats->first_packet < WARMUP) {
            stats->warmup_packets += 1;
            return;
        }
        if (data->frames == 0) return;
        // Limits the loop to planes that both the Stats and OBS's audio_data have.
        std::size_t count = std::min<std::size_t>(stats->channels.size(), MAX_AV_PLANES);
        std::vector<loudness::ChannelSlice> slices;
        for (std::size_t c = 0; c < count; ++c)
            slices.push_back({reinterpret_cast<const float*>(data->data[c]), data->frames});
        stats->loudness.push(slices);
        for (std::size_t c = 0; c < count; ++c) {
            auto& channel = stats->channels[c];
            const auto* samples = reinterpret_cast<const float*>(data->data[c]);
            // A missing plane counts as silence. Its frames go into `zeros`, because the shared
            // frame count below grows for this channel as well.
            if (!samples) {
                channel.zeros += data->frames;
                continue;
            }
            for (std::uint32_t i = 0; i < data->frames; ++i) {
                float x = samples[i];
                channel.peak = std::max(channel.peak, std::fabs(x));
                channel.sum_sq += static_cast<double>(x) * static_cast<double>(x);
                // Exact zeros are counted apart from the level: a live microphone has a little
                // noise, while a blocked or dead one may deliver nothing but zeros.
                if (x == 0.0f) channel.zeros += 1;
            }
        }
        stats->frames += data->frames;
    });
}

struct Started {
    std::uint64_t id = 0;
    std::string kind;
};

// Returns the new probe's id and kind, or the text of an error. Takes a reference on the live
// input just long enough to copy its kind and settings, then works on the copy alone.
std::variant<Started, std::string> create_probe(const std::string& input_name) {
    auto by_name = probe_host::obs_get_source_by_name.get();
    auto release = probe_host::obs_source_release.get();
    auto get_id = probe_host::obs_source_get_id.get();
    auto get_settings = probe_host::obs_source_get_settings.get();
    auto get_json = probe_host::obs_data_get_json.get();
    auto from_json = probe_host::obs_data_create_from_json.get();
    auto create_private = probe_host::obs_source_create_private.get();
    auto add_callback = probe_host::obs_source_add_audio_capture_callback.get();
    auto release_data = probe_host::obs_data_release.get();
    if (!by_name || !release || !get_id || !get_settings || !get_json || !from_json || !create_private ||
        !add_callback || !release_data)
        return std::string("required libobs symbols unavailable");
    if (contains_nul(input_name)) return std::string("input name contained a NUL");
    obs_source_t* input = by_name(input_name.c_str());
    if (!input) return "no input named \"" + input_name + "\"";
    const char* raw_kind = get_id(input);
    // Copied before the input is released, as the text belongs to the input.
    std::string kind = raw_kind ? raw_kind : "";
    if (!is_device_input(kind)) {
        release(input);
        return "not a device input (kind \"" + kind + "\")";
    }
    obs_data_t* copy = nullptr;
    if (obs_data_t* settings = get_settings(input)) {
        // Going through JSON gives the copy settings of its own, so nothing done to them reaches
        // the live input. The text belongs to `settings` and must be parsed before that is
        // released.
        if (const char* text = get_json(settings)) copy = from_json(text);
        release_data(settings);
    }
    release(input);

    std::uint64_t id = NEXT_ID.fetch_add(1);
    std::string copy_name = "Korvane mic check (temporary, not a shot) - " + input_name;
    obs_source_t* source = create_private(kind.c_str(), copy_name.c_str(), copy);
    if (copy) release_data(copy);
    if (!source) return std::string("OBS could not create a private copy of the input");

    // A reported count of 0 becomes 1, so a Stats has at least one channel to report.
    std::size_t channels = std::clamp<std::size_t>(metering::output_channels(), 1, 8);
    auto stats = std::make_shared<Stats>(metering::output_sample_rate(), channels);
    // The callback may fire as soon as it is added, so the Stats must be complete by now. Moving
    // the shared_ptr into PROBES below doesn't move the Stats, and the plain pointer given here
    // stays valid.
    add_callback(source, probe_callback, stats.get());
    std::lock_guard hold(PROBES_LOCK);
    PROBES.emplace(id, Probe{input_name, kind, source, std::move(stats)});
    return Started{id, kind};
}

// An empty `outcome` means that the task left no answer; a string in it is the error to send back.
struct StartWork {
    std::string input_name;
    std::optional<std::variant<Started, std::string>> outcome;
};

void start_on_ui_thread(void* param) {
    metering::ffi_guard("input_probe_start_on_ui_thread", [&] {
        auto* work = static_cast<StartWork*>(param);
        if (work) work->outcome = create_probe(work->input_name);
    });
}

// The parameter is the source itself and not a work struct, because finish queues this without
// waiting and its locals may be gone when it runs.
void release_on_ui_thread(void* param) {
    metering::ffi_guard("input_probe_release_on_ui_thread", [&] {
        if (auto release = probe_host::obs_source_release.get(); release && param)
            release(static_cast<obs_source_t*>(param));
    });
}

// Turns an amplitude into decibels with a floor at -100: 1.0 gives 0, 0.1 gives -20, and both
// 0.000001 (really -120) and 0 give -100. The test for zero keeps log10 from yielding minus
// infinity.
double decibels(double amplitude) { return amplitude > 0 ? std::max(20.0 * std::log10(amplitude), -100.0) : -100.0; }

// The caller must hold the lock of `stats` and release the event it gets. Null means that a needed
// function is missing.
obs_data_t* result_event(std::uint64_t id, const Probe& probe, const Stats& stats) {
    auto create = probe_host::obs_data_create.get();
    auto set_array = probe_host::obs_data_set_array.get();
    auto array_create = probe_host::obs_data_array_create.get();
    auto push_back = probe_host::obs_data_array_push_back.get();
    auto array_release = probe_host::obs_data_array_release.get();
    auto release_data = probe_host::obs_data_release.get();
    if (!create || !probe_host::obs_data_set_double.get() || !set_array || !array_create || !push_back ||
        !array_release || !release_data)
        return nullptr;
    obs_data_t* event = create();
    obsdata::set_int(event, "probe_id", static_cast<std::int64_t>(id));
    obsdata::set_string(event, "input_name", probe.input_name);
    obsdata::set_string(event, "kind", probe.kind);
    obsdata::set_int(event, "packets", static_cast<std::int64_t>(stats.packets));
    obsdata::set_int(event, "warmup_packets", static_cast<std::int64_t>(stats.warmup_packets));
    obsdata::set_int(event, "frames", static_cast<std::int64_t>(stats.frames));
    // -1 tells the receiver that no packet came, which a 0 could not, as a first packet may arrive
    // within the first millisecond.
    std::int64_t first_ms = -1;
    if (stats.first_packet)
        first_ms = std::chrono::duration_cast<std::chrono::milliseconds>(*stats.first_packet).count();
    obsdata::set_int(event, "first_packet_ms", first_ms);
    obs_data_array_t* channels = array_create();
    for (const auto& channel : stats.channels) {
        obs_data_t* item = create();
        // The lower limit of 1 avoids a division by zero when nothing was measured. A sum of 480
        // over 48000 frames gives a mean of 0.01, a root of 0.1 and so -20 dB.
        double mean_square = channel.sum_sq / static_cast<double>(std::max<std::uint64_t>(stats.frames, 1));
        obsdata::set_double(item, "peak_db", decibels(channel.peak));
        obsdata::set_double(item, "rms_db", mean_square > 0 ? decibels(std::sqrt(mean_square)) : -100.0);
        // 12000 zeros in 48000 frames give 0.25. With no frames the answer is 1.0, so an input
        // that delivered nothing reads as silent.
        obsdata::set_double(item, "zero_fraction",
                            stats.frames ? static_cast<double>(channel.zeros) / static_cast<double>(stats.frames) : 1.0);
        push_back(channels, item);
        // The array took its own reference to the item, so ours goes here; the same holds for the
        // array and the event below.
        release_data(item);
    }
    set_array(event, "channels", channels);
    array_release(channels);
    // Without a loudness result its fields are left out of the event, so the receiver has to cope
    // with their absence. The second value is in seconds: 2.5 becomes 2500.
    if (auto result = stats.loudness.result()) {
        obsdata::set_double(event, "loudness_lufs", result->first);
        obsdata::set_int(event, "loud_ms", static_cast<std::int64_t>(std::llround(result->second * 1000.0)));
    }
    if (auto spread = stats.loudness.spread()) {
        obsdata::set_double(event, "floor_lufs", spread->first);
        obsdata::set_double(event, "top_lufs", spread->second);
    }
    obsdata::set_bool(event, "ok", true);
    return event;
}

// Ends one probe, on its waiting thread. The order is fixed: take it out of the map, remove the
// callback, give the source back, then read the figures.
void finish(std::uint64_t id) {
    Probe probe;
    {
        std::lock_guard hold(PROBES_LOCK);
        auto found = PROBES.find(id);
        // end_all_at_exit got here first and has done the teardown.
        if (found == PROBES.end()) return;
        probe = std::move(found->second);
        PROBES.erase(found);
    }
    // Has to come before `probe` goes out of scope, since that can free the Stats the callback
    // writes to.
    if (auto remove = probe_host::obs_source_remove_audio_capture_callback.get())
        remove(probe.source, probe_callback, probe.stats.get());
    if (metering::SHUTTING_DOWN.load()) {
        core::log_line("mic check " + std::to_string(id) + ": OBS is exiting, copy left to OBS's teardown");
    } else if (auto queue = probe_host::obs_queue_task.get()) {
        // The last argument asks OBS not to wait, so this thread isn't held up by the UI thread.
        queue(OBS_TASK_UI, release_on_ui_thread, probe.source, false);
    }
    // Declared after `probe`, so it unlocks before the Stats that contains the mutex is destroyed.
    std::lock_guard hold(probe.stats->lock);
    if (obs_data_t* event = result_event(id, probe, *probe.stats)) {
        // Without a registered vendor no event goes out, but the log line below is still written.
        if (void* vendor = metering::VENDOR.load()) vendor_api::vendor_emit_event(vendor, "input_probe_result", event);
        probe_host::obs_data_release.get()(event);
    }
    const Stats& stats = *probe.stats;
    core::log_line("mic check " + std::to_string(id) + " on \"" + probe.input_name + "\": " +
                   std::to_string(stats.packets) + " packets (" + std::to_string(stats.warmup_packets) + " warm-up), " +
                   std::to_string(stats.frames) + " frames");
}

// The reply only says that the measurement has begun. The figures follow in the event with the
// same `probe_id`.
void handle_probe_input_impl(obs_data_t* request, obs_data_t* reply) {
    auto input_name = obsdata::get_string(request, "input_name");
    if (!input_name) return obsdata::reply_error(reply, "input_name is required");
    auto requested = obsdata::get_optional_int(request, "window_ms");
    auto window = std::chrono::milliseconds(window_ms(requested ? &*requested : nullptr));
    // Tested before a copy is made, because finish needs this function to have the copy released
    // on the UI thread.
    if (!probe_host::obs_queue_task.get()) return obsdata::reply_error(reply, "obs_queue_task unavailable");
    StartWork work{*input_name, std::nullopt};
    if (!metering::run_on_ui_thread(start_on_ui_thread, &work))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    if (!work.outcome) return obsdata::reply_error(reply, "UI-thread task never ran");
    if (auto* failure = std::get_if<std::string>(&*work.outcome)) return obsdata::reply_error(reply, *failure);
    const auto& started = std::get<Started>(*work.outcome);
    // For a window of 1000 ms this is 1350 ms from now. The extra 150 ms make up for the wait for
    // the first packet: if it comes after 100 ms, measuring runs from 300 to 1350 ms.
    auto deadline = Clock::now() + WARMUP + window + 150ms;
    std::uint64_t id = started.id;
    // Captures the id and deadline by value, as the thread outlives this handler. Sleeping in
    // steps of 50 ms lets it notice an OBS exit soon, even in a 15-second window.
    metering::spawn_thread("korvane-mic-check", [id, deadline] {
        while (Clock::now() < deadline && !metering::SHUTTING_DOWN.load()) std::this_thread::sleep_for(50ms);
        metering::ffi_guard("input_probe_finish", [id] { finish(id); });
    });
    obsdata::set_bool(reply, "ok", true);
    obsdata::set_int(reply, "probe_id", static_cast<std::int64_t>(id));
    obsdata::set_string(reply, "kind", started.kind);
}

// `outcome` starts as an empty error text, so a task that breaks off midway is reported as a
// failure and not as "not mono".
struct MonoWork {
    std::string input_name;
    std::optional<bool> mono;
    std::variant<bool, std::string> outcome = std::string();
};

void mono_on_ui_thread(void* param) {
    metering::ffi_guard("mono_on_ui_thread", [&] {
        auto* work = static_cast<MonoWork*>(param);
        if (!work) return;
        auto by_name = probe_host::obs_get_source_by_name.get();
        auto release = probe_host::obs_source_release.get();
        auto get_flags = probe_host::obs_source_get_flags.get();
        auto set_flags = probe_host::obs_source_set_flags.get();
        if (!by_name || !release || !get_flags || !set_flags) {
            work->outcome = std::string("required libobs symbols unavailable");
            return;
        }
        if (contains_nul(work->input_name)) {
            work->outcome = std::string("input name contained a NUL");
            return;
        }
        obs_source_t* source = by_name(work->input_name.c_str());
        if (!source) {
            work->outcome = "no input named \"" + work->input_name + "\"";
            return;
        }
        // Without a wish the flag is just read. A change touches this one bit and keeps the
        // source's other flags.
        if (work->mono) {
            std::uint32_t flags = get_flags(source);
            set_flags(source, *work->mono ? (flags | OBS_SOURCE_FLAG_FORCE_MONO) : (flags & ~OBS_SOURCE_FLAG_FORCE_MONO));
        }
        // Read back from the source after the change, so the reply shows what OBS really has.
        work->outcome = (get_flags(source) & OBS_SOURCE_FLAG_FORCE_MONO) != 0;
        release(source);
    });
}

void handle_mono_impl(obs_data_t* request, obs_data_t* reply) {
    auto input_name = obsdata::get_string(request, "input_name");
    if (!input_name) return obsdata::reply_error(reply, "input_name is required");
    if (!probe_host::obs_queue_task.get()) return obsdata::reply_error(reply, "obs_queue_task unavailable");
    MonoWork work{*input_name, obsdata::get_optional_bool(request, "mono")};
    if (!metering::run_on_ui_thread(mono_on_ui_thread, &work))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    if (auto* failure = std::get_if<std::string>(&work.outcome)) return obsdata::reply_error(reply, *failure);
    obsdata::set_bool(reply, "ok", true);
    obsdata::set_bool(reply, "mono", std::get<bool>(work.outcome));
}

}  // namespace

// No request means 1000 ms; 100 becomes 300 and 60000 becomes 15000.
std::int64_t window_ms(const std::int64_t* requested) {
    if (!requested) return 1000;
    return std::clamp<std::int64_t>(*requested, 300, 15000);
}

// Keeps probes to kinds that record from a device. Desktop audio kinds such as
// "wasapi_output_capture" are refused.
bool is_device_input(const std::string& kind) {
    return std::find(DEVICE_INPUT_KINDS.begin(), DEVICE_INPUT_KINDS.end(), kind) != DEVICE_INPUT_KINDS.end();
}

void handle_probe_input(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_probe_input", [&] { handle_probe_input_impl(request, reply); });
}

void handle_mono(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_mono", [&] { handle_mono_impl(request, reply); });
}

// Takes over the probes still running at exit. The swap empties PROBES under the lock, so a finish
// that comes later finds nothing and returns, and the calls into OBS are made without holding the
// lock. Sources are released directly here and not through a queued task.
void end_all_at_exit() {
    std::map<std::uint64_t, Probe> ending;
    {
        std::lock_guard hold(PROBES_LOCK);
        ending.swap(PROBES);
    }
    auto remove = probe_host::obs_source_remove_audio_capture_callback.get();
    auto release = probe_host::obs_source_release.get();
    for (auto& [id, probe] : ending) {
        // The callback goes first, as the Stats it points to are freed together with `ending`.
        if (remove) remove(probe.source, probe_callback, probe.stats.get());
        if (release) release(probe.source);
        core::log_line("mic check on \"" + probe.input_name + "\" ended: OBS is exiting");
    }
}

}  // namespace input_probe
