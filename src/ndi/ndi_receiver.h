#pragma once
// A receiver for one NDI source: a video worker keeps the latest picture and an audio worker
// plays the sound on an output device and measures its level; the UI thread asks for the state
// and copies the picture. Without a runtime the video worker ends with "NDI init failed: {}"
// and no picture ever arrives.
#include "ndi/ndi_runtime.h"
#include "ndi/received_audio.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ndi {

// What one connection's workers share with the receiver; each worker holds its own reference.
struct ReceiverShared {
    std::mutex lock;
    std::condition_variable ended_signal;
    int workers_running = 0;
    std::optional<Picture> picture;
    std::optional<std::chrono::steady_clock::time_point> picture_time;
    std::optional<std::string> error;
    std::atomic<bool> running{true};
};

enum class NdiFeedState { NoSource, Connecting, Live, SignalLost };

inline constexpr std::chrono::milliseconds signal_lost_after{1200};

class NdiReceiver {
public:
    using Clock = std::chrono::steady_clock;
    NdiReceiver() = default;
    NdiReceiver(const NdiReceiver&) = delete;
    NdiReceiver& operator=(const NdiReceiver&) = delete;
    ~NdiReceiver() { disconnect(); }

    void connect(const NdiSource& source);
    // Stops the workers (waiting about a second at most; a worker stuck in the runtime or opening
    // its device is left to end on its own) and forgets the source, picture, audio time and error.
    void disconnect();
    bool has_source() const { return source_name_.has_value(); }
    const std::optional<std::string>& source_name() const { return source_name_; }
    NdiFeedState feed_state(Clock::time_point now) const;
    std::optional<Picture> latest_frame() const;
    std::optional<std::string> last_error() const;
    // The level of the latest audio in dB while a source is connected and sound came within 1.2 s.
    std::optional<float> audio_level(Clock::time_point now) const;

    // The output device the sound plays on (none: the default one), taken at the next connect.
    std::optional<std::string> output_device;
    void set_muted(bool muted) { audio_->muted.store(muted); }
    bool muted() const { return audio_->muted.load(); }
    void set_gain(float gain);
    float gain() const;

private:
    std::optional<std::string> source_name_;
    std::shared_ptr<ReceiverShared> shared_;
    // Kept across connections: gain, mute, level.
    std::shared_ptr<AudioCells> audio_ = std::make_shared<AudioCells>();
    std::thread video_worker_;
    std::thread audio_worker_;
};

}  // namespace ndi
