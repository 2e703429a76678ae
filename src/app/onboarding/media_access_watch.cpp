#include "app/onboarding/media_access_watch.h"

#include <thread>
#include <utility>

namespace app {

MediaAnswers read_media_answers() {
    return {media_access::status(AccessKind::Camera), media_access::status(AccessKind::Microphone)};
}

MediaAccessWatch::MediaAccessWatch(Reader read, std::chrono::steady_clock::duration refresh_every)
    : read_(std::move(read)), refresh_every_(refresh_every) {}

MediaAnswers MediaAccessWatch::answers(TimePoint now) {
    if (!last_) {
        last_ = read_();
        last_started_ = now;
        return *last_;
    }
    if (running_) {
        if (auto fresh = running_->try_recv()) {
            last_ = std::move(*fresh);
            running_.reset();
        }
    }
    if (!running_ && (refresh_soon_ || now - last_started_ >= refresh_every_)) {
        refresh_soon_ = false;
        running_ = std::make_shared<Channel<MediaAnswers>>();
        last_started_ = now;
        // Detached: an answer that comes after the watch is gone has nobody to go to.
        std::thread([read = read_, to = Sender<MediaAnswers>(running_)] { to.send(read()); }).detach();
    }
    return *last_;
}

std::optional<AccessStatus> MediaAccessWatch::status(AccessKind kind, TimePoint now) {
    const auto both = answers(now);
    return kind == AccessKind::Camera ? both.camera : both.microphone;
}

}  // namespace app
