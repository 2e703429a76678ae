#pragma once
// One Korvane per user: the first start holds a lock on a file in the data folder for as long as
// its process lives (the kernel lets go of it when the process ends, however it ends), and a later
// start for the same user hands over to it and ends without touching OBS or the show.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace instance_lock {

struct Claim {
    enum class Outcome { Ours, AnotherRuns, Unavailable } outcome = Outcome::Unavailable;
    std::optional<pid_t> holder;  // the Korvane that holds it, when it said so
    std::string why;              // what went wrong, for Unavailable
};

// Takes the lock on `file` for this process, waiting up to `wait` for another to let go (a start
// after a crash waits for the crashed process to end). Also makes ready to hear a later start's
// request to come to the front, which must be in place before a later start can find this one.
Claim claim(const std::filesystem::path& file, std::chrono::milliseconds wait);

// Asks the Korvane that holds the lock to bring its window to the front.
bool ask_to_come_forward(pid_t holder);

// Whether a later start asked this one to come to the front since the last call.
bool take_front_request();

// Lets go of the lock at once, for a new instance this one starts as it ends. Safe in a signal
// handler.
void release();

}  // namespace instance_lock
