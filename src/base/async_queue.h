#pragma once
// A first-in-first-out queue between threads whose single consumer waits asynchronously on an
// Asio executor. Unbounded by default; with a capacity the oldest entry makes room for a new one
// and is counted as dropped. Closing wakes the consumer; what was queued before is still handed
// out, then pop() answers none.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/as_tuple.hpp>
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
    // Cancellable: a cancelled wait answers none.
    boost::asio::awaitable<std::optional<T>> pop() {
        for (;;) {
            if (auto value = try_pop()) co_return value;
            {
                std::lock_guard lock(mutex_);
                if (closed_ && items_.empty()) co_return std::nullopt;
            }
            auto [ec] = co_await wake_.async_receive(boost::asio::as_tuple(boost::asio::use_awaitable));
            if (ec) co_return std::nullopt;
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
