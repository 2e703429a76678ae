#include "obsws/request_tap.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace obsws {
namespace {

std::mutex tap_lock;
std::shared_ptr<const RequestTap> current_tap;
// Whether a tap is set, read without the lock: every request asks, and almost always none is.
std::atomic<bool> tap_set = false;

}  // namespace

void set_request_tap(RequestTap tap) {
    std::lock_guard lock(tap_lock);
    current_tap = tap ? std::make_shared<const RequestTap>(std::move(tap)) : nullptr;
    tap_set.store(current_tap != nullptr, std::memory_order_release);
}

bool requests_tapped() { return tap_set.load(std::memory_order_acquire); }

void tap_request(const std::string& type, const nlohmann::json& data) {
    if (!requests_tapped()) return;
    std::shared_ptr<const RequestTap> tap;
    {
        std::lock_guard lock(tap_lock);
        tap = current_tap;
    }
    if (tap) (*tap)(type, data);
}

}  // namespace obsws
