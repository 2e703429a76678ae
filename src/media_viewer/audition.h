#pragma once
// Local players of a stretch of a sound file: the Trim tab's audition, and the guided tour's
// narration on a thread of its own. The stretch is decoded whole by ffmpeg off the caller's
// thread and published once, already in the output's channel layout; the output plays silence
// until then. The output's thread only reads it: no lock, no allocation on that side.
//
//     media_viewer::AuditionPlayer audition;
//     audition.toggle(clip, out, ffmpeg, in, output);   // plays; the same clip again stops it
//     auto voice = media_viewer::start_tour_voice(file, ffmpeg);   // voice->finished once it ends
#include "media_viewer/viewer_sound.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ndi {
class OutputStream;
}

namespace media_viewer {

// What a playback and the output's thread share. `samples` is set once, after it is complete,
// and never written again; its length is the stretch's end.
struct AuditionShared {
    std::atomic<const std::vector<float>*> samples{nullptr};
    std::atomic<std::uint64_t> position{0};  // the next sample
    std::atomic<bool> playing{true};
};

// One stretch playing: its stream, and what it shares with the output and the decoder.
struct FilePlayback {
    struct State {
        AuditionShared shared;
        std::unique_ptr<const std::vector<float>> samples;  // owns what `shared.samples` points at
        std::atomic<bool> decoded{false};  // decoding ended, with sound or without
        std::atomic<bool> nothing{false};  // decoding ended without any sound
        std::atomic<std::uint64_t> played{0};  // frames sent to the output with sound
    };
    std::unique_ptr<ndi::OutputStream> stream;
    std::shared_ptr<State> state = std::make_shared<State>();
    std::uint16_t channels = 2;
    std::uint32_t sample_rate = 48000;

    FilePlayback();
    FilePlayback(FilePlayback&&) noexcept;
    FilePlayback& operator=(FilePlayback&&) noexcept;
    ~FilePlayback();
    // True until the stretch has played out, was stopped, or couldn't be decoded.
    bool playing() const;
    // Samples of the whole stretch handed to the output so far, and all of them (0 until decoded).
    std::uint64_t position() const { return state->shared.position.load(); }
    std::uint64_t total() const;
};

// The stretch of `file` from `start` (to `end`, else the file's end) on the sound output (the
// default one without a name), decoded on a thread of its own: ready to play at once, silent
// until decoded. Failure: why the output can't play; the file's own failure ends the playback
// with `nothing` set.
std::expected<FilePlayback, std::string> play_file_stretch(const std::filesystem::path& file, float start,
                                                           std::optional<float> end,
                                                           const std::optional<std::string>& ffmpeg_override,
                                                           const std::optional<std::string>& output_name = std::nullopt);

class AuditionPlayer {
public:
    AuditionPlayer() = default;
    AuditionPlayer(const AuditionPlayer&) = delete;
    AuditionPlayer& operator=(const AuditionPlayer&) = delete;

    // The clip playing is `file`: the same path, component by component.
    bool has_file(const std::filesystem::path& file) const;
    // The clip playing stops; any other replaces what plays at once. A failure leaves what plays
    // as it was and answers why.
    std::optional<std::string> toggle(const std::filesystem::path& file, std::optional<float> end,
                                      const std::optional<std::string>& ffmpeg_override, float start,
                                      const std::optional<std::string>& output_name = std::nullopt);
    void stop();

    // One block of the output's interleaved samples from the shared stretch, `gain` applied:
    // silence while paused or before the stretch arrives; at the end the rest is silent and
    // playing stops. A block shorter than one frame is silent. Answers the frames with sound.
    static std::size_t render(AuditionShared& shared, std::span<float> output, std::uint16_t channels, float gain);
    // The decoded 16-bit stereo pairs in `channels` channels: the first two of each frame, the
    // rest silent; one channel takes the pair's average.
    static std::vector<float> output_samples(std::span<const std::int16_t> stereo, std::uint16_t channels);

    bool playing() const { return playback_ && playback_->playing(); }
    // False once decoding has ended without any sound.
    bool decoded_nothing() const { return playback_ && playback_->state->nothing.load(); }
    const std::optional<std::filesystem::path>& file() const { return file_; }
    // Frames sent to the output with sound.
    std::uint64_t frames_played() const { return playback_ ? playback_->state->played.load() : 0; }
    // Where it is in the stretch and how long the stretch is, in seconds (0 until decoded); the
    // clip's own time adds `start_offset`.
    double position_seconds() const;
    double length_seconds() const;
    float start_offset() const { return start_offset_; }

private:
    std::optional<std::filesystem::path> file_;
    std::optional<FilePlayback> playback_;
    float start_offset_ = 0;
};

// The guided tour's narration, played on the thread "tour-voice". `started` is set once the
// first sound goes out; `finished` is the thread's last act, also when nothing could play.
struct TourVoice {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::mutex lock;
    std::optional<std::chrono::steady_clock::time_point> started;  // under `lock`
    std::optional<std::string> failure;                              // why nothing played, under `lock`
};
std::shared_ptr<TourVoice> start_tour_voice(const std::filesystem::path& file,
                                            const std::optional<std::string>& ffmpeg_override,
                                            const std::optional<std::string>& output_name = std::nullopt);

}  // namespace media_viewer
