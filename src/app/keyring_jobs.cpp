/*
 * Drains finished answers on the caller's thread, counting each one before calling it, and reports
 * a running job once it reaches `waiting_after`.
 */
#include "app/keyring_jobs.h"

namespace app {

void KeyringJobs::apply_answers() {
    for (auto& answer : done_->drain()) {
        ++applied_;
        answer();
    }
}

std::optional<KeyringJobs::Clock::time_point> KeyringJobs::waiting_since() const {
    auto since = worker_.running_since();
    if (!since || Clock::now() - *since < waiting_after) return std::nullopt;
    return since;
}

}  // namespace app
