#pragma once
// The recovery snapshot written off the frame: writing a large show's text takes longer than
// many frames, so the frame hands the snapshot over and one worker writes it (the newest only,
// when several wait). Removing the file waits for a write under way and drops the one waiting,
// so a snapshot never comes back after it was removed.
#include "app/show/recovery_snapshot.h"
#include "base/result.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace app {

class RecoveryWriter {
public:
    RecoveryWriter() = default;
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;
    // The snapshot still waiting is written before the worker stops.
    ~RecoveryWriter();

    // Written to `file` on the worker, unless its text is the one last written; a snapshot
    // still waiting is replaced by this one.
    void hand_over(RecoverySnapshot snapshot, std::filesystem::path file);
    // Written before this returns, whatever was written before (the exit step's last write).
    korvane::Result<void> write_now(const RecoverySnapshot& snapshot, const std::filesystem::path& file);
    // The file removed once no write is under way, the snapshot waiting dropped.
    void remove();
    // Returns once nothing waits and nothing is being written.
    void settle();
    // Whether a write failed since the last call: the frame then hands the snapshot over again.
    bool take_failure();

private:
    void run();
    void idle(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::pair<RecoverySnapshot, std::filesystem::path>> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    // The text last written. The worker reads and sets it while `writing_` holds, everyone else
    // under the lock with no write under way.
    std::optional<std::string> last_text_;
    std::thread worker_;  // started with the first snapshot handed over
};

}  // namespace app
