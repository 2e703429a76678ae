#pragma once
// A channel from background work to the main thread: any thread sends, the frame drains.
// Sending after the receiving side is gone is a silent no-op.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

template <class T>
class Channel {
public:
    void send(T value) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(value));
        }
        arrived_.notify_one();
    }

    // The oldest value, waiting for one until the deadline; none when none came by then.
    std::optional<T> recv_until(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_until(lock, deadline, [&] { return !queue_.empty(); })) return std::nullopt;
        T value = std::move(queue_.front());
        queue_.pop_front();
        return value;
    }

    std::optional<T> try_recv() {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        T value = std::move(queue_.front());
        queue_.pop_front();
        return value;
    }

    // Everything sent so far, in order.
    std::vector<T> drain() {
        std::lock_guard lock(mutex_);
        std::vector<T> all(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
        return all;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<T> queue_;
};

// The sending end handed to a job: it keeps the channel alive only as long as the receiver does.
template <class T>
class Sender {
public:
    Sender() = default;
    explicit Sender(const std::shared_ptr<Channel<T>>& channel) : channel_(channel) {}
    // False when the receiving side is gone: the work can stop.
    bool send(T value) const {
        auto channel = channel_.lock();
        if (!channel) return false;
        channel->send(std::move(value));
        return true;
    }

private:
    std::weak_ptr<Channel<T>> channel_;
};
