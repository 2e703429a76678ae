/*
 * Plays a stretch of a sound file while it is still being decoded. The output stream starts first
 * and its callback renders silence; a detached thread decodes the file, converts it to the
 * output's channels and publishes the finished samples through an atomic pointer, which the
 * callback then reads. The audition player keeps one such playback for its caller, while the tour
 * voice owns one on its own thread and reports through a shared object. Positions and lengths
 * count single samples, not frames, until they are turned into seconds.
 */
#include "media_viewer/audition.h"

#include "library/ffmpeg_jobs.h"
#include "ndi/audio_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include <pthread.h>

namespace media_viewer {

using namespace std::chrono_literals;

// These are defaulted here because the header merely declares `ndi::OutputStream`, and a
// unique_ptr needs the whole type to destroy it.
FilePlayback::FilePlayback() = default;
FilePlayback::FilePlayback(FilePlayback&&) noexcept = default;
// Members move in declaration order, so the old stream is gone before the old state is let go.
// Keep `stream` declared ahead of `state`. A moved-from playback has a null `state` and must not
// be asked anything.
FilePlayback& FilePlayback::operator=(FilePlayback&&) noexcept = default;
// The stream goes first: its thread reads the shared state.
FilePlayback::~FilePlayback() { stream.reset(); }

// `shared.playing` starts out true, so the silent wait for the decoder counts as playing.
bool FilePlayback::playing() const { return !state->nothing.load() && state->shared.playing.load(); }

std::uint64_t FilePlayback::total() const {
    // Acquire pairs with the decoder's release store: whoever sees the pointer also sees the
    // complete vector.
    const auto* samples = state->shared.samples.load(std::memory_order_acquire);
    return samples ? samples->size() : 0;
}

std::expected<FilePlayback, std::string> play_file_stretch(const std::filesystem::path& file, float start,
                                                           std::optional<float> end,
                                                           const std::optional<std::string>& ffmpeg_override,
                                                           const std::optional<std::string>& output_name) {
    std::optional<std::string> note;
    auto device = sound_device(output_name, note);
    if (!device) return std::unexpected(note.value_or("No sound output on this machine"));
    const auto config = device->default_config();
    if (!config || config->channels == 0 || config->sample_rate == 0)
        return std::unexpected(std::string("The sound output can't be used: it names no sound format"));
    FilePlayback playback;
    playback.sample_rate = config->sample_rate;
    playback.channels = config->channels;
    // The callback holds its own reference to the state, so the state lives as long as the
    // callback does. The gain is read anew for each block, so a change is heard from the next one.
    auto stream = device->build_stream(*config, [state = playback.state, channels = config->channels](std::span<float> buffer) {
        state->played.fetch_add(
            AuditionPlayer::render(state->shared, buffer, channels, viewer_gain().load(std::memory_order_relaxed)));
    });
    if (!stream) return std::unexpected(fmt::format("The sound output can't be opened: {}", stream.error()));
    (*stream)->on_error([](const std::string& error) { std::fprintf(stderr, "audio playback stream error: %s\n", error.c_str()); });
    if (auto started = (*stream)->play(); !started)
        return std::unexpected(fmt::format("The sound output won't start: {}", started.error()));
    playback.stream = std::move(*stream);
    // Detached, so dropping the playback doesn't wait for ffmpeg; the thread's own reference keeps
    // the state alive until decoding ends. Decoding at the device's rate is what lets the callback
    // copy samples without resampling.
    std::thread([state = playback.state, file, start, end, rate = config->sample_rate, channels = config->channels,
                 ffmpeg_override] {
        const auto pcm = library::decode_audio_pcm(file, start, end, rate, ffmpeg_override);
        if (pcm && pcm->size() >= 2) {
            // The owner is filled before the pointer is published. After that the vector must not
            // be replaced, since the output's thread reads it without a lock.
            state->samples = std::make_unique<const std::vector<float>>(AuditionPlayer::output_samples(*pcm, channels));
            state->shared.samples.store(state->samples.get(), std::memory_order_release);
        } else {
            // `nothing` goes first: a thread that sees playing end and then checks `nothing`, as
            // the tour voice does, would otherwise miss the failure.
            state->nothing.store(true);
            state->shared.playing.store(false);
        }
        state->decoded.store(true);
    }).detach();
    return playback;
}

bool AuditionPlayer::has_file(const std::filesystem::path& file) const {
    // std::filesystem compares paths element by element: "a//b" is "a/b", "a/b" is not "a/bc".
    return playing() && file_ && *file_ == file;
}

std::optional<std::string> AuditionPlayer::toggle(const std::filesystem::path& file, std::optional<float> end,
                                                  const std::optional<std::string>& ffmpeg_override, float start,
                                                  const std::optional<std::string>& output_name) {
    // Stopping just clears the flag: the stream stays open on silence and the position can still
    // be read. Since a stopped clip no longer counts as playing, the next toggle starts it afresh
    // from `start` rather than resuming.
    if (has_file(file)) {
        playback_->state->shared.playing.store(false);
        return std::nullopt;
    }
    // The new playback is opened before the old one is replaced, so an error can return with the
    // old one untouched. For a moment both streams exist.
    auto started = play_file_stretch(file, start, end, ffmpeg_override, output_name);
    if (!started) return started.error();
    playback_ = std::move(*started);  // the old stream stops as it goes
    file_ = file;
    start_offset_ = start;
    return std::nullopt;
}

// Unlike a toggle, this drops the stream and the state, so position and length read 0 afterwards.
void AuditionPlayer::stop() {
    playback_.reset();
    file_.reset();
}

std::shared_ptr<TourVoice> start_tour_voice(const std::filesystem::path& file,
                                            const std::optional<std::string>& ffmpeg_override,
                                            const std::optional<std::string>& output_name) {
    auto voice = std::make_shared<TourVoice>();
    // The thread shares ownership of the voice, so the caller may let go of it at any time.
    // Letting go doesn't end the sound; setting `stop` does.
    std::thread([voice, file, ffmpeg_override, output_name] {
        ::pthread_setname_np(::pthread_self(), "tour-voice");
        auto playback = play_file_stretch(file, 0.0f, std::nullopt, ffmpeg_override, output_name);
        if (!playback) {
            std::lock_guard hold(voice->lock);
            voice->failure = playback.error();
        } else {
            while (!voice->stop.load() && playback->playing()) {
                // The clock is set at the first poll that finds samples published, so it can trail
                // them by about one 40 ms sleep. `stop` is noticed at the same pace.
                if (playback->state->shared.samples.load(std::memory_order_acquire)) {
                    std::lock_guard hold(voice->lock);
                    if (!voice->started) voice->started = std::chrono::steady_clock::now();
                }
                std::this_thread::sleep_for(40ms);
            }
            if (playback->state->nothing.load()) {
                std::lock_guard hold(voice->lock);
                voice->failure = "its sound couldn't be decoded";
            }
            // Closes the output before `finished` is set, so whoever sees `finished` knows this
            // stream is gone.
            playback->stream.reset();
        }
        voice->finished.store(true);
    }).detach();
    return voice;
}

// Runs on the output's thread. With a stereo block of 512 samples and 200 left, it copies 200,
// zeroes 312, clears `playing` and answers 100 frames.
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
    // A straight copy works because the stretch is already interleaved in the output's channel
    // count.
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
    // Halving drops an odd last sample, so the loop never reads half a pair. Three pairs for six
    // channels make 18 floats, with the second frame at offset 6.
    const std::size_t frames = stereo.size() / 2;
    samples.assign(frames * channels, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        write_stereo_frame(samples.data() + f * channels, channels, float(stereo[2 * f]) / 32767.0f,
                           float(stereo[2 * f + 1]) / 32767.0f);
    }
    return samples;
}

double AuditionPlayer::position_seconds() const {
    if (!playback_ || playback_->sample_rate == 0 || playback_->channels == 0) return 0;
    // Samples to frames to seconds: 96000 samples in 2 channels at 48000 make 1 second. The check
    // above keeps both divisors from being 0.
    return double(playback_->position()) / playback_->channels / playback_->sample_rate;
}

double AuditionPlayer::length_seconds() const {
    if (!playback_ || playback_->sample_rate == 0 || playback_->channels == 0) return 0;
    return double(playback_->total()) / playback_->channels / playback_->sample_rate;
}

}  // namespace media_viewer
