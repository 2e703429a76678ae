#pragma once
// A first-in-first-out queue between threads whose single consumer waits asynchronously on an
// Asio executor. Unbounded by default; with a capacity the oldest entry makes room for a new one
// and is counted as dropped. Closing wakes the consumer; what was queued before is still handed
// out, then pop() answers none.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace korvane {

template <class T>
class AsyncQueue {
public:
    explicit AsyncQueue(const boost::asio::any_io_executor& executor, std::size_t capacity = 0)
        : wake_(executor, 1), capacity_(capacity) {}

    // False when the queue is closed (the value is dropped). Never blocks.
    bool push(T value) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            if (capacity_ != 0 && items_.size() >= capacity_) {
                items_.pop_front();
                ++dropped_;
            }
            items_.push_back(std::move(value));
        }
        wake_.try_send(boost::system::error_code{});
        return true;
    }

    // The next value, or none once the queue is closed and empty. One consumer at a time.
    // Cancellable: a cancelled wait answers none and leaves every value queued.
    boost::asio::awaitable<std::optional<T>> pop() {
        for (;;) {
            if (auto value = try_pop()) co_return value;
            {
                std::lock_guard lock(mutex_);
                if (closed_ && items_.empty()) co_return std::nullopt;
            }
            auto [ec] = co_await wake_.async_receive(boost::asio::as_tuple(boost::asio::use_awaitable));
            if (ec) {
                // Boost 1.81's channel leaves itself refusing try_send after a cancelled
                // receive (asio issue 1241, fixed in 1.82): a push that then came between the
                // next wait's look at the values and its going to sleep would never wake it.
                wake_.reset();
                co_return std::nullopt;
            }
            // Woken, but cancelled before running: the caller has given up (a timeout won its
            // race), so the value is left for the next wait.
            auto state = co_await boost::asio::this_coro::cancellation_state;
            if (state.cancelled() != boost::asio::cancellation_type::none) co_return std::nullopt;
        }
    }

    std::optional<T> try_pop() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }

    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        wake_.try_send(boost::system::error_code{});
    }

    bool closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    std::uint64_t dropped() const {
        std::lock_guard lock(mutex_);
        return dropped_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
    bool closed_ = false;
    std::uint64_t dropped_ = 0;
    // One pending wake-up at most; spurious wake-ups are harmless.
    boost::asio::experimental::concurrent_channel<void(boost::system::error_code)> wake_;
    std::size_t capacity_;
};

}  // namespace korvane
