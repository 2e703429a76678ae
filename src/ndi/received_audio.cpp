/*
 * Moves sound from an NDI link to an output device through a shared ring of samples.
 * play_received_audio starts the device stream first, then captures in a loop;
 * queue_received_frame measures, converts and appends each frame, and the stream's callback drains
 * the ring through fill_output_buffer. The ring and the owner's cells have separate locks, which
 * are never held together here.
 */
#include "ndi/received_audio.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <set>
#include <thread>

namespace ndi {

namespace {

// Interleaved samples waiting for the output, at most `cap` of them.
struct SampleRing {
    std::mutex lock;
    std::deque<float> samples;
    // Counts single samples over all channels, not sets of one per channel.
    std::size_t cap = 0;
};

// Muting sets the gain to 0 but still takes samples out, so unmuting resumes with current sound.
// An empty ring plays silence.
void fill_output_buffer(std::span<float> buffer, SampleRing& ring, AudioCells& cells) {
    float gain = 0.0f;
    if (!cells.muted.load()) {
        std::lock_guard hold(cells.lock);
        gain = cells.gain;
    }
    std::lock_guard hold(ring.lock);
    for (float& out : buffer) {
        if (ring.samples.empty()) {
            out = 0.0f;
            continue;
        }
        out = ring.samples.front() * gain;
        ring.samples.pop_front();
    }
}

void queue_received_frame(const AudioFrame& frame, std::uint32_t rate, std::uint16_t channels, SampleRing& ring,
                          AudioCells& cells) {
    const int n = std::max(frame.channels, 0), s = std::max(frame.sample_rate, 0);
    if (n == 0 || s == 0) return;
    float peak = 0.0f;
    for (int c = 0; c < n && c < static_cast<int>(frame.planes.size()); ++c)
        for (float v : frame.planes[c]) peak = std::max(peak, std::fabs(v));
    {
        std::lock_guard hold(cells.lock);
        // A peak of 0.5 gives about -6 dB and 1.0 gives 0; silence gets -100, as its logarithm has
        // no finite value. The level is taken before gain and mute.
        cells.level_db = peak > 0.0f ? 20.0f * std::log10(peak) : -100.0f;
        cells.audio_time = std::chrono::steady_clock::now();
    }
    std::vector<std::vector<float>> mapped;
    for (std::uint16_t i = 0; i < channels; ++i) {
        // Mono fills every output channel, stereo on four outputs repeats as 0, 1, 0, 1, and
        // surplus source channels are dropped.
        const auto source = static_cast<std::size_t>(i % n);
        std::span<const float> plane = source < frame.planes.size() ? std::span<const float>(frame.planes[source])
                                                                    : std::span<const float>();
        mapped.push_back(resample_linear(plane, static_cast<std::uint32_t>(s), rate));
    }
    // Only complete sets are interleaved, or the channels would slip against each other. A missing
    // plane resamples to nothing, so the whole frame then queues nothing.
    std::size_t shortest = mapped.empty() ? 0 : mapped.front().size();
    for (const auto& channel : mapped) shortest = std::min(shortest, channel.size());
    // Past the cap the oldest samples go, which bounds the delay.
    std::lock_guard hold(ring.lock);
    for (std::size_t k = 0; k < shortest; ++k)
        for (const auto& channel : mapped) ring.samples.push_back(channel[k]);
    while (ring.samples.size() > ring.cap) ring.samples.pop_front();
}

void log_audio_refusal_once(const std::string& why) {
    static std::mutex logged_lock;
    static std::set<std::string> logged;
    std::lock_guard hold(logged_lock);
    if (logged.insert(why).second) diagnostics::log("NDI audio: " + why);
}

}  // namespace

std::vector<float> resample_linear(std::span<const float> samples, std::uint32_t from, std::uint32_t to) {
    if (samples.empty()) return {};
    if (from == 0 || from == to || to == 0) return {samples.begin(), samples.end()};
    const double ratio = static_cast<double>(from) / to;
    const std::size_t n = samples.size();
    // 441 samples from 44100 to 48000 become 480; the result never has fewer than one.
    const auto length = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(n / ratio)));
    std::vector<float> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double p = i * ratio;
        const auto k = static_cast<std::size_t>(std::floor(p));
        const float a = k < n ? samples[k] : 0.0f;
        // Past the last sample its value is held: 0 and 10 at double the rate give 0, 5, 10, 10.
        const float b = k + 1 < n ? samples[k + 1] : a;
        out[i] = static_cast<float>(a + (b - a) * (p - static_cast<double>(k)));
    }
    return out;
}

void play_received_audio(const NdiSource& source, std::atomic<bool>& running, AudioCells& cells,
                         const ErrorSink& error, DeviceChoice device) {
    // Lowers running after the text is written; the plain error returns below leave it up.
    auto stop_with_error = [&](std::string text) {
        error(std::move(text));
        running.store(false);
    };
    if (!device) return stop_with_error(device.error());
    // A machine without any output keeps its pictures: only the sound is missing.
    if (!*device) return error("No audio output device found");
    auto config = (*device)->default_config();
    if (!config) return stop_with_error("No default audio output config");
    const std::uint16_t channels = std::max<std::uint16_t>(config->channels, 1);
    auto ring = std::make_shared<SampleRing>();
    // Half a second: 48000 Hz in stereo gives 48000 samples.
    ring->cap = static_cast<std::size_t>(config->sample_rate) * channels / 2;
    // The callback shares ownership of the ring but only refers to the cells, so they must outlive
    // the stream.
    auto stream = (*device)->build_stream(*config, [ring, &cells](std::span<float> buffer) {
        fill_output_buffer(buffer, *ring, cells);
    });
    if (!stream) return error(fmt::format("Audio output setup failed: {}", stream.error()));
    // The stream goes on after an error; the line only tells a developer what the device said.
    (*stream)->on_error([](const std::string& text) { std::fprintf(stderr, "audio output stream error: %s\n", text.c_str()); });
    if (auto started = (*stream)->play(); !started)
        return error(fmt::format("Audio output failed to start: {}", started.error()));

    // NDI failures end the path without a text; a runtime without audio is logged once.
    auto loaded = runtime();
    if (!loaded) return;
    auto link = (*loaded)->open_audio(source);
    if (!link) return log_audio_refusal_once(link.error());
    bool error_reported = false;
    while (running.load()) {
        auto got = (*link)->capture(std::chrono::milliseconds(100));
        if (!got) {
            // One text per run of failures; the next frame that arrives clears it, while an empty
            // capture doesn't.
            if (!error_reported) error(fmt::format("NDI receive error: {}", got.error()));
            error_reported = true;
            // Keeps a capture that fails at once from spinning the loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (!*got) continue;
        if (error_reported) {
            error(std::nullopt);
            error_reported = false;
        }
        queue_received_frame(**got, config->sample_rate, channels, *ring, cells);
    }
    // The stream goes before the link; it holds the ring and reads the cells until it stops.
    stream->reset();
}

}  // namespace ndi
