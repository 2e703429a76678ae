#pragma once
// The Trim tab's audition: the stretch between the In and Out handles played once through the
// machine's sound output. The stretch is decoded whole by ffmpeg on a thread of its own and
// published once, already in the output's channel layout; the output plays silence until then.
// The output's thread only reads it: no lock, no allocation on that side.
#include "media_viewer/viewer_sound.h"

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ndi {
class OutputStream;
}

namespace media_viewer {

// What the player and the output's thread share. `samples` is set once, after it is complete,
// and never written again; its length is the stretch's end.
struct AuditionShared {
    std::atomic<const std::vector<float>*> samples{nullptr};
    std::atomic<std::uint64_t> position{0};  // the next sample
    std::atomic<bool> playing{true};
};

class AuditionPlayer {
public:
    ~AuditionPlayer();
    AuditionPlayer(const AuditionPlayer&) = delete;
    AuditionPlayer& operator=(const AuditionPlayer&) = delete;

    // Failure: why the output can't play (the viewer's sound notes).
    static std::expected<std::unique_ptr<AuditionPlayer>, std::string> start(
        const std::filesystem::path& file, float in, std::optional<float> out, const std::optional<std::string>& output_name,
        const std::optional<std::string>& ffmpeg_override);
    // One block of the output's interleaved samples from the shared stretch, `gain` applied:
    // silence while paused or before the stretch arrives; at the end the rest is silent and
    // playing stops. A block shorter than one frame is silent. Answers the frames with sound.
    static std::size_t render(AuditionShared& shared, std::span<float> output, std::uint16_t channels, float gain);
    // The decoded 16-bit stereo pairs in `channels` channels: the first two of each frame, the
    // rest silent; one channel takes the pair's average.
    static std::vector<float> output_samples(std::span<const std::int16_t> stereo, std::uint16_t channels);

    // True until the stretch has played out (or couldn't be decoded).
    bool playing() const;
    // Pause and go on from where it stopped.
    void set_playing(bool playing) { state_->shared.playing.store(playing); }
    // False once decoding has ended without any sound.
    bool decoded_nothing() const { return state_->nothing.load(); }
    const std::filesystem::path& file() const { return file_; }
    // Frames sent to the output with sound.
    std::uint64_t frames_played() const { return state_->played.load(); }
    // Where it is and how long the stretch is, in seconds (0 until decoded).
    double position_seconds() const;
    double length_seconds() const;

private:
    struct State {
        AuditionShared shared;
        std::unique_ptr<const std::vector<float>> samples;  // owns what `shared.samples` points at
        std::atomic<bool> decoded{false};
        std::atomic<bool> nothing{false};
        std::atomic<std::uint64_t> played{0};
    };
    AuditionPlayer() = default;
    std::filesystem::path file_;
    std::uint32_t rate_ = 0;
    std::uint16_t channels_ = 0;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::unique_ptr<ndi::OutputStream> stream_;
};

}  // namespace media_viewer
