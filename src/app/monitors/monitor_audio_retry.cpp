#include "app/monitors/monitor_audio_retry.h"

#include <algorithm>

namespace app {

MonitorAudioRetry::~MonitorAudioRetry() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    woken_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MonitorAudioRetry::keep_running(const std::optional<std::string>& device) {
    if (!named_ || *named_ != device) {
        named_ = device;
        std::lock_guard lock(mutex_);
        device_ = device;
    }
    asked_.store(true, std::memory_order_relaxed);
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
}

void MonitorAudioRetry::work() {
    std::optional<std::chrono::steady_clock::time_point> started_at;
    for (bool first = true;; first = false) {
        std::optional<std::string> device;
        {
            // No start can come before start_every has passed since the last: the worker sleeps
            // until then rather than looking in between.
            auto wake_at = std::chrono::steady_clock::now() + look_every;
            if (started_at) wake_at = std::max(wake_at, *started_at + start_every);
            std::unique_lock lock(mutex_);
            // The first look is at once: the frame's first ask made the worker.
            if (!first) woken_.wait_until(lock, wake_at, [&] { return stop_; });
            if (stop_) return;
            device = device_;
        }
        // Only while the frame keeps asking, as the monitors it draws want the speaker.
        if (!asked_.exchange(false, std::memory_order_relaxed)) continue;
        if (audio_.running()) continue;
        const auto now = std::chrono::steady_clock::now();
        if (started_at && now - *started_at < start_every) continue;
        started_at = now;
        audio_.start(std::move(device));
    }
}

}  // namespace app
