#pragma once
// A lock for coroutines: one holder at a time, waiters served first come first served, and the
// holder may await other work while holding it. Never re-enter it from the holder.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <memory>
#include <optional>

namespace korvane {

class AsyncMutex {
public:
    explicit AsyncMutex(const boost::asio::any_io_executor& executor) : token_(executor, 1) {
        token_.try_send(boost::system::error_code{});
    }

    class Guard {
    public:
        Guard() = default;
        explicit Guard(AsyncMutex* owner) : owner_(owner) {}
        Guard(Guard&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
        Guard& operator=(Guard&& other) noexcept {
            if (this != &other) {
                release();
                owner_ = std::exchange(other.owner_, nullptr);
            }
            return *this;
        }
        ~Guard() { release(); }
        void release() {
            if (owner_) owner_->token_.try_send(boost::system::error_code{});
            owner_ = nullptr;
        }

    private:
        AsyncMutex* owner_ = nullptr;
    };

    // The guard, or none when the wait was cancelled.
    boost::asio::awaitable<std::optional<Guard>> lock() {
        auto [ec] = co_await token_.async_receive(boost::asio::as_tuple(boost::asio::use_awaitable));
        if (ec) co_return std::nullopt;
        co_return Guard(this);
    }

private:
    boost::asio::experimental::concurrent_channel<void(boost::system::error_code)> token_;
};

// The executor for locks that outlive the runtimes of their waiters (process-wide locks, locks
// shared by one batch of jobs). A waiter still queued when its runtime goes is released only when
// the lock's own context shuts down; the system context does that at exit, after the waiter's
// runtime is gone, and crashed. This context is never shut down.
boost::asio::any_io_executor lasting_lock_executor();

}  // namespace korvane
