#pragma once
// The monitor speaker kept going off the frame: a worker of its own starts it again, at most
// every 3 s while it isn't running, on the output device the frame last named, for as long as the
// frame keeps asking. Starting a run makes a thread, a system call the frame must not make; the
// frame only names the device and reads the speaker.
//
//     app::MonitorAudioRetry speaker;
//     speaker.keep_running(device);  // every frame the monitors are drawn
//     speaker.audio().is_playing(now);
#include "ndi/monitor_audio.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace app {

class MonitorAudioRetry {
public:
    // How often the worker looks whether the speaker is to be started again.
    static constexpr std::chrono::milliseconds look_every{500};
    static constexpr std::chrono::seconds start_every{3};

    explicit MonitorAudioRetry(ndi::MonitorAudioTiming timing = {}) : audio_(timing) {}
    // Ends the worker (after the start it may be making), then the speaker's run.
    ~MonitorAudioRetry();
    MonitorAudioRetry(const MonitorAudioRetry&) = delete;
    MonitorAudioRetry& operator=(const MonitorAudioRetry&) = delete;

    // The frame's ask: the speaker is wanted on `device` (none: the default output). The first
    // ask makes the worker; later ones touch a lock only when the device changes.
    void keep_running(const std::optional<std::string>& device);
    // Read, muted and unmuted from the frame; started and stopped by the worker alone.
    ndi::MonitorAudio& audio() { return audio_; }
    const ndi::MonitorAudio& audio() const { return audio_; }

private:
    void work();

    ndi::MonitorAudio audio_;
    std::mutex mutex_;
    std::condition_variable woken_;  // only at the end: the worker looks on its own
    std::optional<std::string> device_;  // under the mutex
    bool stop_ = false;                  // under the mutex
    std::atomic<bool> asked_{false};     // the frame asked since the worker last looked
    std::optional<std::optional<std::string>> named_;  // the frame's own copy of the device it named
    std::thread worker_;  // last: made once the members it uses are
};

}  // namespace app
