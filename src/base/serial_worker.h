#pragma once
// One thread that runs the jobs handed to it strictly in order, for work that may block without
// end (a keyring waiting for its password): whoever hands a job over never waits for it.
//
// The thread starts with the first job. At destruction the jobs still waiting get a short
// while to finish (a secret saved just before quitting is kept); a job that is still stuck
// then is left to the thread, which ends with the process.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class SerialWorker {
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<void()>;

    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs after every job handed over before it.
    void run(Job job);
    // When the job now running began; none when nothing runs.
    std::optional<Clock::time_point> running_since() const;
    // Jobs handed over and not finished yet (the one running included).
    std::size_t unfinished() const;
    // Returns once every job handed over so far has finished, or at the deadline; false then.
    bool settle(Clock::time_point deadline);

    // How long the destructor waits for unfinished jobs.
    static constexpr std::chrono::seconds parting_wait{3};

private:
    struct State;
    std::shared_ptr<State> state_;
};
