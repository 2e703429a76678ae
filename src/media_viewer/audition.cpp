#include "media_viewer/audition.h"

#include "library/ffmpeg_jobs.h"
#include "ndi/audio_output.h"

#include <fmt/format.h>

#include <cstdio>
#include <thread>

namespace media_viewer {

Audition::~Audition() { stream_.reset(); }

std::expected<std::unique_ptr<Audition>, std::string> Audition::start(const std::filesystem::path& file, float in,
                                                                      float out,
                                                                      const std::optional<std::string>& output_name,
                                                                      const std::optional<std::string>& ffmpeg_override) {
    std::optional<std::string> note;
    auto device = sound_device(output_name, note);
    if (!device) return std::unexpected(note.value_or("No sound output on this machine"));
    const auto config = device->default_config();
    if (!config || config->channels == 0 || config->sample_rate == 0)
        return std::unexpected(std::string("The sound output can't be used: it names no sound format"));
    std::unique_ptr<Audition> audition(new Audition());
    audition->file_ = file;
    auto stream = device->build_stream(*config, [state = audition->state_, channels = config->channels](std::span<float> buffer) {
        state->played.fetch_add(fill_output(state->queue, buffer, channels, viewer_gain().load(std::memory_order_relaxed)));
    });
    if (!stream) return std::unexpected(fmt::format("The sound output can't be opened: {}", stream.error()));
    (*stream)->on_error([](const std::string& error) { std::fprintf(stderr, "audio playback stream error: %s\n", error.c_str()); });
    if (auto started = (*stream)->play(); !started)
        return std::unexpected(fmt::format("The sound output won't start: {}", started.error()));
    audition->stream_ = std::move(*stream);
    std::thread([state = audition->state_, file, in, out, rate = config->sample_rate, ffmpeg_override] {
        const auto pcm = library::decode_audio_pcm(file, in, out, rate, ffmpeg_override);
        if (pcm) {
            std::lock_guard hold(state->queue.lock);
            for (const std::int16_t sample : *pcm) state->queue.samples.push_back(float(sample) / 32767.0f);
        } else {
            state->nothing.store(true);
        }
        state->decoded.store(true);
    }).detach();
    return audition;
}

bool Audition::playing() const {
    if (!state_->decoded.load()) return true;
    std::lock_guard hold(state_->queue.lock);
    return state_->queue.samples.size() >= 2;
}

}  // namespace media_viewer
