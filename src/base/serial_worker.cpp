/*
 * Runs queued jobs one after another on a single detached thread that starts with the first job.
 * Callers and the thread meet in one shared State: a mutex guards its fields, and one condition
 * variable announces both new jobs and finished ones. A job leaves the queue before it runs, so
 * unfinished work is the queue plus the job marked by running_since.
 */
#include "base/serial_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The thread keeps the state alive: a job stuck past the destructor still finds it.
struct SerialWorker::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> waiting;
    // Set in the same locked stretch that takes a job off the queue, so settle never sees an empty
    // queue while that job goes uncounted.
    std::optional<Clock::time_point> running_since;
    bool stopping = false;
    bool started = false;

    static void loop(const std::shared_ptr<State>& self) {
        std::unique_lock lock(self->mutex);
        for (;;) {
            self->changed.wait(lock, [&] { return self->stopping || !self->waiting.empty(); });
            // The wait ends with an empty queue only when stopping is set, so this is the thread's
            // one way out.
            if (self->waiting.empty()) return;
            Job job = std::move(self->waiting.front());
            self->waiting.pop_front();
            self->running_since = Clock::now();
            // The job runs unlocked, so other threads, and the job itself, can call run meanwhile.
            lock.unlock();
            job();
            job = nullptr;  // what it holds goes before the worker reports it done
            lock.lock();
            self->running_since.reset();
            self->changed.notify_all();
        }
    }
};

SerialWorker::SerialWorker() : state_(std::make_shared<State>()) {}

SerialWorker::~SerialWorker() {
    // settle takes the mutex itself, so it has to come before the lock below. Jobs still queued
    // after the wait are dropped.
    settle(Clock::now() + parting_wait);
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->waiting.clear();
    state_->changed.notify_all();
}

void SerialWorker::run(Job job) {
    std::lock_guard lock(state_->mutex);
    state_->waiting.push_back(std::move(job));
    if (!state_->started) {
        state_->started = true;
        // The lambda holds its own shared_ptr to the state, which is what lets the detached thread
        // outlive this object.
        std::thread([state = state_] { State::loop(state); }).detach();
    }
    // settle waits on the same condition variable, so waking just one waiter could miss the worker
    // thread.
    state_->changed.notify_all();
}

std::optional<SerialWorker::Clock::time_point> SerialWorker::running_since() const {
    std::lock_guard lock(state_->mutex);
    return state_->running_since;
}

std::size_t SerialWorker::unfinished() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiting.size() + (state_->running_since ? 1 : 0);
}

bool SerialWorker::settle(Clock::time_point deadline) {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_until(lock, deadline,
                                      [&] { return state_->waiting.empty() && !state_->running_since; });
}
