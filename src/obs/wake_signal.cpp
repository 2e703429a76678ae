/*
 * Suspends coroutines until a channel message or a timer arrives, giving WakeSignal its waits and
 * tasks a plain sleep. Results are taken as tuples, so an error ends a wait like a normal
 * completion instead of throwing.
 */
#include "obs/wake_signal.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace obs {
namespace asio = boost::asio;
using namespace asio::experimental::awaitable_operators;

asio::awaitable<void> WakeSignal::wait() {
    co_await channel_.async_receive(asio::as_tuple(asio::use_awaitable));
}

asio::awaitable<bool> WakeSignal::wait_for(std::chrono::steady_clock::duration limit) {
    asio::steady_timer timer(co_await asio::this_coro::executor, limit);
    auto outcome = co_await (channel_.async_receive(asio::as_tuple(asio::use_awaitable)) ||
                             timer.async_wait(asio::as_tuple(asio::use_awaitable)));
    // Index 0 is the channel and 1 the timer; whichever finishes first cancels the other.
    co_return outcome.index() == 0;
}

asio::awaitable<void> sleep_for(std::chrono::steady_clock::duration duration) {
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
}

}  // namespace obs
