/*
 * Keeps the latest look's process id in an atomic, 0 for none, so readers never wait for the
 * thread that refreshes it.
 */
#include "private_obs/presence.h"

#include "private_obs/process.h"

#include <pthread.h>

namespace private_obs {

Presence::Presence(std::chrono::milliseconds every) : every_(every) {
    found_ = running_pid_glance().value_or(0);
    thread_ = std::jthread([this](std::stop_token stop) { watch(stop); });
}

// The thread stops and is joined first: it is the last member.
Presence::~Presence() = default;

std::optional<pid_t> Presence::running() const {
    const pid_t pid = found_.load();
    return pid > 0 ? std::optional(pid) : std::nullopt;
}

void Presence::watch(std::stop_token stop) {
    ::pthread_setname_np(::pthread_self(), "obs-presence");
    std::unique_lock lock(mutex_);
    for (;;) {
        // The predicate stays false, so only the timeout or a stop request ends the wait;
        // destruction needn't sit out the rest of `every_`.
        wake_.wait_for(lock, stop, every_, [] { return false; });
        if (stop.stop_requested()) return;
        lock.unlock();
        found_ = running_pid_glance().value_or(0);
        lock.lock();
    }
}

}  // namespace private_obs
