/*
 * Passes snapshots to one worker thread through a single slot guarded by the mutex. The one
 * condition variable serves both directions: it wakes the worker for a snapshot or for stopping,
 * and wakes callers when a write ends. The file is written with the lock released, and `writing_`
 * keeps others away meanwhile.
 */
#include "app/show/recovery_writer.h"

namespace app {

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void RecoveryWriter::hand_over(RecoverySnapshot snapshot, std::filesystem::path file) {
    {
        std::lock_guard lock(mutex_);
        waiting_.emplace(std::move(snapshot), std::move(file));
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

// Called with the lock held and returns with it held, so the worker can't start a write until the
// caller is done with the file.
void RecoveryWriter::idle(std::unique_lock<std::mutex>& lock) {
    waiting_.reset();
    changed_.wait(lock, [&] { return !writing_; });
}

korvane::Result<void> RecoveryWriter::write_now(const RecoverySnapshot& snapshot, const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    idle(lock);
    auto text = snapshot.to_pretty_json();
    auto written = RecoverySnapshot::write_to(file, text);
    // Forgotten first, so after a failed write the next snapshot is written even if its text is
    // unchanged.
    last_text_.reset();
    if (written) last_text_ = std::move(text);
    return written;
}

void RecoveryWriter::remove() {
    std::unique_lock lock(mutex_);
    idle(lock);
    RecoverySnapshot::remove();
    last_text_.reset();
}

void RecoveryWriter::settle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !waiting_ && !writing_; });
}

bool RecoveryWriter::take_failure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failed_, false);
}

void RecoveryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || waiting_; });
        // Stopping ends the loop only when the slot is empty.
        if (!waiting_) return;
        auto [snapshot, file] = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        auto text = snapshot.to_pretty_json();
        bool failed = false;
        if (text != last_text_) {
            if (RecoverySnapshot::write_to(file, text)) last_text_ = std::move(text);
            else failed = true;
        }
        lock.lock();
        writing_ = false;
        // A later success doesn't clear an earlier failure; take_failure does.
        failed_ = failed_ || failed;
        changed_.notify_all();
    }
}

}  // namespace app
