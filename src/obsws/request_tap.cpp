#include "obsws/request_tap.h"

#include <memory>
#include <mutex>

namespace obsws {
namespace {

std::mutex tap_lock;
std::shared_ptr<const RequestTap> current_tap;

}  // namespace

void set_request_tap(RequestTap tap) {
    std::lock_guard lock(tap_lock);
    current_tap = tap ? std::make_shared<const RequestTap>(std::move(tap)) : nullptr;
}

void tap_request(const std::string& type, const nlohmann::json& data) {
    std::shared_ptr<const RequestTap> tap;
    {
        std::lock_guard lock(tap_lock);
        tap = current_tap;
    }
    if (tap) (*tap)(type, data);
}

}  // namespace obsws
