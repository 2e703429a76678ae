#pragma once
// A wake-up signal between tasks: fire() wakes one waiter, or, when nobody waits, keeps one
// pending wake-up so that the next wait returns at once. Firing never blocks.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>

#include <chrono>

namespace obs {

class WakeSignal {
public:
    explicit WakeSignal(const boost::asio::any_io_executor& executor) : channel_(executor, 1) {}

    void fire() { channel_.try_send(boost::system::error_code{}); }
    // Waits for a firing (or takes the pending one).
    boost::asio::awaitable<void> wait();
    // Waits at most `limit`; true when fired.
    boost::asio::awaitable<bool> wait_for(std::chrono::steady_clock::duration limit);

private:
    boost::asio::experimental::concurrent_channel<void(boost::system::error_code)> channel_;
};

// Waits the given time on the current coroutine's executor.
boost::asio::awaitable<void> sleep_for(std::chrono::steady_clock::duration duration);

}  // namespace obs
