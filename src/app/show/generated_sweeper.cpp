/*
 * Passes sweep requests from the caller to one worker thread through a single slot, waiting_,
 * guarded by mutex_. changed_ serves both the worker and the callers that block, so each waiter
 * tests its own condition after a wake-up.
 */
#include "app/show/generated_sweeper.h"

#include "library/cache_folders.h"

namespace app {

GeneratedSweeper::~GeneratedSweeper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // run() returns only once the slot is empty, so without this a pending sweep would still
        // be done before join.
        waiting_.reset();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void GeneratedSweeper::hand_over(KeepSetSources sources) {
    {
        std::lock_guard lock(mutex_);
        waiting_.emplace(std::move(sources));
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void GeneratedSweeper::wait_for_recovery_read() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !waiting_ && !reading_recovery_; });
}

void GeneratedSweeper::settle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !waiting_ && !sweeping_; });
}

void GeneratedSweeper::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || waiting_; });
        if (!waiting_) return;
        auto sources = std::move(*waiting_);
        waiting_.reset();
        // Set under the same lock that empties the slot, so settle() finds no moment at which a
        // request is neither waiting nor being swept.
        sweeping_ = true;
        reading_recovery_ = !sources.recovery;
        lock.unlock();
        if (!sources.recovery) sources.recovery = RecoverySnapshot::load();
        lock.lock();
        reading_recovery_ = false;
        changed_.notify_all();
        lock.unlock();
        if (auto keep = collect_keep_set(sources, &cache_)) library::sweep_generated_files(*keep);
        lock.lock();
        sweeping_ = false;
        changed_.notify_all();
    }
}

}  // namespace app
