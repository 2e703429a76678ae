#pragma once
// The local monitor speaker: the companion plugin's NDI sender "Korvane-Monitor-preview" found
// with NDI discovery (this machine's instance first, the highest port among them) and played
// on the output device the caller names. Started and stopped on one thread; read and muted from
// any.
#include "ndi/received_audio.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ndi {

inline constexpr const char* monitor_sender = "Korvane-Monitor-preview";
// The speaker's word where NDI isn't there, before the reason.
inline constexpr const char* no_ndi_monitor_audio =
    "No monitor audio in Korvane: it comes from OBS over NDI, and NDI is unavailable: ";

struct MonitorAudioTiming {
    std::chrono::milliseconds give_up_after{10000};
    std::chrono::milliseconds search{800};
};

// The sender's instance to play among the sources: named "… (Korvane-Monitor-preview)", on this
// machine when its host name is known, the highest port (the later one among equal ports).
std::optional<NdiSource> monitor_audio_source(const std::vector<NdiSource>& sources,
                                              const std::optional<std::string>& host);

// The decimal port after the last colon of the address, when there is one.
std::optional<std::uint16_t> source_port(const std::string& address);

class MonitorAudio {
public:
    using Clock = std::chrono::steady_clock;
    explicit MonitorAudio(MonitorAudioTiming timing = {}) : timing_(timing) {}
    MonitorAudio(const MonitorAudio&) = delete;
    MonitorAudio& operator=(const MonitorAudio&) = delete;
    ~MonitorAudio() { stop(); }

    // Stops any run, then looks for the sender and plays it on `device` (none: the default).
    void start(std::optional<std::string> device);
    void stop();
    bool started() const { return started_.load(); }
    // Down while nothing runs, after giving up and after a device failure: the frame may start it again.
    bool running() const { return running_->load(); }
    // Sound arrived within 1.2 s (also while muted).
    bool is_playing(Clock::time_point now) const;
    // The latest error or waiting text.
    std::optional<std::string> last_error() const;
    void set_muted(bool muted) { cells_->muted.store(muted); }
    bool muted() const { return cells_->muted.load(); }

    struct Shared {
        std::mutex lock;
        std::optional<std::string> message;
    };

private:
    MonitorAudioTiming timing_;
    // One flag for every run: a run ends (and is waited for) before the next one starts.
    std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    // Mute and the arrival time last across starts; gain and level are the worker's own.
    std::shared_ptr<AudioCells> cells_ = [] {
        auto cells = std::make_shared<AudioCells>();
        cells->muted.store(true);
        return cells;
    }();
    std::thread worker_;
    std::atomic<bool> started_{false};
};

}  // namespace ndi
