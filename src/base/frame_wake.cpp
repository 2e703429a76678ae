/*
 * One waker pointer sits in an atomic, so it can be set and called from different threads without
 * a lock.
 */
#include "base/frame_wake.h"

#include <atomic>

namespace frame_wake {

namespace {
std::atomic<Waker> current{nullptr};
}

void set(Waker waker) { current.store(waker); }

void wake() {
    if (const Waker waker = current.load()) waker();
}

}  // namespace frame_wake
