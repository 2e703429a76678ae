#pragma once
// The sweep after an open, off the frame: reading the other shows to learn what they use takes
// longer than many frames when they are large. The frame hands the sources over and one worker
// collects the keep-set and sweeps (the newest only, when several wait). What each show names is
// kept between sweeps, so a show unchanged since is not read again.
#include "app/show/generated_files.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace app {

class GeneratedSweeper {
public:
    GeneratedSweeper() = default;
    GeneratedSweeper(const GeneratedSweeper&) = delete;
    GeneratedSweeper& operator=(const GeneratedSweeper&) = delete;
    // A sweep waiting is dropped; one under way finishes first.
    ~GeneratedSweeper();

    // Swept on the worker. The recovery snapshot file is read there, first of all, when
    // `sources.recovery` is none.
    void hand_over(KeepSetSources sources);
    // Returns once the recovery snapshot the handed-over sweep counts has been read: a newer
    // snapshot may then replace it.
    void wait_for_recovery_read();
    // Returns once nothing waits and nothing is being swept.
    void settle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<KeepSetSources> waiting_;
    bool sweeping_ = false;
    bool reading_recovery_ = false;
    bool stopping_ = false;
    ShowUsesCache cache_;  // the worker's alone
    std::thread worker_;   // started with the first sweep handed over
};

}  // namespace app
