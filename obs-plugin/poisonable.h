#pragma once
// A mutex that remembers a failure: when an exception leaves a section that held it, the lock
// counts as poisoned from then on and its users fall back to their neutral behaviour, since
// the data it guards may be half changed.
#include <exception>
#include <mutex>

namespace plugin_lock {

class Poisonable {
public:
    // Holds the lock for a scope; `usable()` is false when an earlier holder failed.
    class Hold {
    public:
        explicit Hold(Poisonable& owner) : owner_(owner), lock_(owner.mutex_), unwinding_(std::uncaught_exceptions()) {}
        ~Hold() {
            if (std::uncaught_exceptions() > unwinding_) owner_.poisoned_ = true;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool usable() const { return !owner_.poisoned_; }

    private:
        Poisonable& owner_;
        std::unique_lock<std::mutex> lock_;
        int unwinding_;
    };

private:
    std::mutex mutex_;
    bool poisoned_ = false;  // read and written only while the mutex is held
};

}  // namespace plugin_lock
