#include "obs/scene_job_clock.h"

#include <utility>

namespace obs {

void SceneJobClock::start(time_point deadline) {
    deadline_ = deadline;
    ran_out_ = false;
    // A wait that ends first looks again then; limits are mostly alike, so it mostly does.
    if (armed_ && *armed_ <= deadline) return;
    arm(deadline);
}

bool SceneJobClock::stop() {
    deadline_.reset();
    return std::exchange(ran_out_, false);
}

void SceneJobClock::arm(time_point at) {
    armed_ = at;
    timer_.expires_at(at);  // an earlier wait ends as cancelled
    timer_.async_wait([self = shared_from_this(), at](const boost::system::error_code& ec) {
        if (!ec) self->expired(at);
    });
}

void SceneJobClock::expired(time_point at) {
    // A wait replaced after it had already ended is not the pending one.
    if (armed_ != at) return;
    armed_.reset();
    if (!deadline_) return;
    if (std::chrono::steady_clock::now() < *deadline_) {
        arm(*deadline_);
        return;
    }
    ran_out_ = true;
    cancel_.emit(boost::asio::cancellation_type::terminal);
}

}  // namespace obs
