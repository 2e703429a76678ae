#pragma once
// The time limit of the scene job the worker is running. One timer serves every job and is armed
// again only when a job's limit ends before the wait already pending, so timing a job costs
// neither a timer of its own nor a coroutine racing it. When the limit runs out the clock
// cancels, through its signal, whatever the worker's coroutine (which runs the jobs bound to that
// signal) is waiting for.
//
// The worker's coroutine and the timer's handler both use it, on the runtime's executor.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <memory>
#include <optional>

namespace obs {

class SceneJobClock : public std::enable_shared_from_this<SceneJobClock> {
public:
    using time_point = std::chrono::steady_clock::time_point;

    explicit SceneJobClock(const boost::asio::any_io_executor& executor) : timer_(executor) {}

    // What the coroutine that runs the jobs is bound to.
    boost::asio::cancellation_slot slot() { return cancel_.slot(); }
    // Times the job that starts now.
    void start(time_point deadline);
    // Ends the timing of the job; true when its limit ran out (and it was cancelled).
    bool stop();

private:
    void arm(time_point at);
    void expired(time_point at);

    boost::asio::steady_timer timer_;
    boost::asio::cancellation_signal cancel_;
    std::optional<time_point> deadline_;  // of the job being timed
    std::optional<time_point> armed_;     // when the pending wait ends
    bool ran_out_ = false;
};

}  // namespace obs
