#pragma once
// A value behind a plain mutex that is held only to copy the value in or out, never across a
// wait; Shared<T> is the reference-counted cell that tasks keep their own reference to.
#include <memory>
#include <mutex>

namespace obs {

template <class T>
class Locked {
public:
    explicit Locked(T value = T{}) : value_(std::move(value)) {}
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    // Runs fn on the value under the lock; keep fn short and free of waits.
    template <class F>
    auto with(F&& fn) {
        std::lock_guard lock(mutex_);
        return fn(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_;
};

template <class T>
using Shared = std::shared_ptr<Locked<T>>;

template <class T>
Shared<T> make_shared_cell(T value = T{}) {
    return std::make_shared<Locked<T>>(std::move(value));
}

}  // namespace obs
