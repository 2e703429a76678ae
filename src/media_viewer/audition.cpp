#include "media_viewer/audition.h"

#include "library/ffmpeg_jobs.h"
#include "ndi/audio_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace media_viewer {

AuditionPlayer::~AuditionPlayer() { stream_.reset(); }

std::expected<std::unique_ptr<AuditionPlayer>, std::string> AuditionPlayer::start(
    const std::filesystem::path& file, float in, std::optional<float> out, const std::optional<std::string>& output_name,
    const std::optional<std::string>& ffmpeg_override) {
    std::optional<std::string> note;
    auto device = sound_device(output_name, note);
    if (!device) return std::unexpected(note.value_or("No sound output on this machine"));
    const auto config = device->default_config();
    if (!config || config->channels == 0 || config->sample_rate == 0)
        return std::unexpected(std::string("The sound output can't be used: it names no sound format"));
    std::unique_ptr<AuditionPlayer> player(new AuditionPlayer());
    player->file_ = file;
    player->rate_ = config->sample_rate;
    player->channels_ = config->channels;
    auto stream = device->build_stream(*config, [state = player->state_, channels = config->channels](std::span<float> buffer) {
        state->played.fetch_add(render(state->shared, buffer, channels, viewer_gain().load(std::memory_order_relaxed)));
    });
    if (!stream) return std::unexpected(fmt::format("The sound output can't be opened: {}", stream.error()));
    (*stream)->on_error([](const std::string& error) { std::fprintf(stderr, "audio playback stream error: %s\n", error.c_str()); });
    if (auto started = (*stream)->play(); !started)
        return std::unexpected(fmt::format("The sound output won't start: {}", started.error()));
    player->stream_ = std::move(*stream);
    std::thread([state = player->state_, file, in, out, rate = config->sample_rate, channels = config->channels,
                 ffmpeg_override] {
        const auto pcm = library::decode_audio_pcm(file, in, out, rate, ffmpeg_override);
        if (pcm && pcm->size() >= 2) {
            state->samples = std::make_unique<const std::vector<float>>(output_samples(*pcm, channels));
            state->shared.samples.store(state->samples.get(), std::memory_order_release);
        } else {
            state->nothing.store(true);
        }
        state->decoded.store(true);
    }).detach();
    return player;
}

std::size_t AuditionPlayer::render(AuditionShared& shared, std::span<float> output, std::uint16_t channels,
                                   float gain) {
    const auto silence = [&](std::size_t from) { std::fill(output.begin() + static_cast<std::ptrdiff_t>(from), output.end(), 0.0f); };
    // A block shorter than a frame gets zeros: the device's buffer may hold anything.
    if (channels == 0 || output.size() < channels || !shared.playing.load()) {
        silence(0);
        return 0;
    }
    const std::vector<float>* samples = shared.samples.load(std::memory_order_acquire);
    if (!samples) {
        silence(0);
        return 0;
    }
    std::uint64_t position = shared.position.load();
    const std::uint64_t end = samples->size();
    // A seek past the end counts as the end.
    const std::size_t copied = position < end ? static_cast<std::size_t>(std::min<std::uint64_t>(output.size(), end - position)) : 0;
    for (std::size_t i = 0; i < copied; ++i) output[i] = (*samples)[position + i] * gain;
    silence(copied);
    if (position + copied >= end) shared.playing.store(false);
    // A seek made during this block wins over where the block got to.
    shared.position.compare_exchange_strong(position, position + copied);
    return copied / channels;
}

std::vector<float> AuditionPlayer::output_samples(std::span<const std::int16_t> stereo, std::uint16_t channels) {
    std::vector<float> samples;
    if (channels == 0) return samples;
    const std::size_t frames = stereo.size() / 2;
    samples.assign(frames * channels, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        write_stereo_frame(samples.data() + f * channels, channels, float(stereo[2 * f]) / 32767.0f,
                           float(stereo[2 * f + 1]) / 32767.0f);
    }
    return samples;
}

bool AuditionPlayer::playing() const {
    if (!state_->decoded.load()) return true;
    if (state_->nothing.load()) return false;
    return state_->shared.playing.load();
}

double AuditionPlayer::position_seconds() const {
    if (rate_ == 0 || channels_ == 0) return 0;
    return double(state_->shared.position.load()) / channels_ / rate_;
}

double AuditionPlayer::length_seconds() const {
    const auto* samples = state_->shared.samples.load(std::memory_order_acquire);
    if (!samples || rate_ == 0 || channels_ == 0) return 0;
    return double(samples->size()) / channels_ / rate_;
}

}  // namespace media_viewer
