#pragma once
// The time limit of the scene job the worker is running. One timer serves every job and is armed
// again only when a job's limit ends before the wait already pending, so timing a job costs
// neither a timer of its own nor a coroutine racing it. When the limit runs out the clock
// cancels, through its signal, whatever the worker's coroutine (which runs the jobs bound to that
// signal) is waiting for.
//
// The limit is how long OBS may keep the job waiting: a job whose requests OBS keeps answering,
// only late (a machine short of processor time), goes on past it, up to `cap` from its start. A
// TAKE cut short between its cut and its new roles would leave Korvane addressing Program as
// Preview.
//
// The worker's coroutine and the timer's handler both use it, on the runtime's executor.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace obs {

class SceneJobClock : public std::enable_shared_from_this<SceneJobClock> {
public:
    using time_point = std::chrono::steady_clock::time_point;
    // When the oldest request still waiting for OBS's answer went out; none while none waits.
    using OldestWait = std::function<std::optional<time_point>()>;

    struct Timing {
        time_point deadline;                // the job's start plus its limit
        std::chrono::nanoseconds limit{};   // how long OBS may leave a request unanswered
        std::optional<time_point> cap;      // the latest the job may run to; none: no later than `deadline`
        OldestWait oldest_wait;             // none: the job ends at `deadline`
    };

    explicit SceneJobClock(const boost::asio::any_io_executor& executor) : timer_(executor) {}

    // What the coroutine that runs the jobs is bound to.
    boost::asio::cancellation_slot slot() { return cancel_.slot(); }
    // Times the job that starts now.
    void start(Timing timing);
    // Ends the timing of the job; true when its limit ran out (and it was cancelled).
    bool stop();

private:
    void arm(time_point at);
    void expired(time_point at);
    // Past the deadline: a later one while OBS is answering and the cap allows.
    std::optional<time_point> extended(time_point now) const;

    boost::asio::steady_timer timer_;
    boost::asio::cancellation_signal cancel_;
    std::optional<Timing> job_;          // of the job being timed
    std::optional<time_point> armed_;    // when the pending wait ends
    bool ran_out_ = false;
};

}  // namespace obs
