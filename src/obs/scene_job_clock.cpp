#include "obs/scene_job_clock.h"

#include <algorithm>
#include <utility>

namespace obs {

void SceneJobClock::start(Timing timing) {
    const auto deadline = timing.deadline;
    job_ = std::move(timing);
    ran_out_ = false;
    // A wait that ends first looks again then; limits are mostly alike, so it mostly does.
    if (armed_ && *armed_ <= deadline) return;
    arm(deadline);
}

bool SceneJobClock::stop() {
    job_.reset();
    return std::exchange(ran_out_, false);
}

void SceneJobClock::arm(time_point at) {
    armed_ = at;
    timer_.expires_at(at);  // an earlier wait ends as cancelled
    timer_.async_wait([self = shared_from_this(), at](const boost::system::error_code& ec) {
        if (!ec) self->expired(at);
    });
}

std::optional<SceneJobClock::time_point> SceneJobClock::extended(time_point now) const {
    if (!job_->oldest_wait || !job_->cap || now >= *job_->cap) return std::nullopt;
    // Between two requests (the job working, or pausing of its own accord) the next one is given
    // the whole limit; a request out longer than the limit is one OBS did not answer in time.
    const auto oldest = job_->oldest_wait();
    const auto until = oldest ? *oldest + job_->limit : now + job_->limit;
    if (until <= now) return std::nullopt;
    return std::min(until, *job_->cap);
}

void SceneJobClock::expired(time_point at) {
    // A wait replaced after it had already ended is not the pending one.
    if (armed_ != at) return;
    armed_.reset();
    if (!job_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < job_->deadline) {
        arm(job_->deadline);
        return;
    }
    if (const auto later = extended(now)) {
        job_->deadline = *later;
        arm(*later);
        return;
    }
    ran_out_ = true;
    cancel_.emit(boost::asio::cancellation_type::terminal);
}

}  // namespace obs
