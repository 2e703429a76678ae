#pragma once
// A picture receiver for one NDI source: a worker connects and keeps the latest picture; the
// UI thread asks for its state and copies the picture. Without a runtime the worker ends with
// "NDI init failed: {}" and no picture ever arrives.
#include "ndi/ndi_runtime.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ndi {

// What a receiver's worker shares with it; the worker holds its own reference.
struct ReceiverShared {
    std::mutex lock;
    std::condition_variable ended_signal;
    bool ended = false;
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
    // Stops the worker (waiting about a second at most; a worker stuck in the runtime is left
    // to end on its own) and forgets the source, picture and error.
    void disconnect();
    bool has_source() const { return source_name_.has_value(); }
    const std::optional<std::string>& source_name() const { return source_name_; }
    NdiFeedState feed_state(Clock::time_point now) const;
    std::optional<Picture> latest_frame() const;
    std::optional<std::string> last_error() const;

private:
    std::optional<std::string> source_name_;
    std::shared_ptr<ReceiverShared> shared_;
    std::thread worker_;
};

}  // namespace ndi
