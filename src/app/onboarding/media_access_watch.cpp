/*
 * Answers camera and microphone status from a kept value: the first call reads on the caller's own
 * thread, later ones leave the reading to the worker. Each call takes a finished read before it
 * may ask for the next, so at most one runs at a time.
 */
#include "app/onboarding/media_access_watch.h"

#include <utility>

namespace app {

MediaAnswers read_media_answers() {
    return {media_access::status(AccessKind::Camera), media_access::status(AccessKind::Microphone)};
}

MediaAccessWatch::MediaAccessWatch(Reader read, std::chrono::steady_clock::duration refresh_every)
    : read_(read), refresh_every_(refresh_every), worker_([read = std::move(read)](const Refresh&) { return read(); }) {}

MediaAnswers MediaAccessWatch::answers(TimePoint now) {
    if (!last_) {
        last_ = read_();
        last_started_ = now;
        return *last_;
    }
    if (running_) {
        if (auto fresh = worker_.take()) {
            last_ = std::move(*fresh);
            running_ = false;
        }
    }
    // A `refresh_soon_` set while a read runs stays set, and starts another once that read is
    // taken. The interval counts from a read's start, not its end.
    if (!running_ && (refresh_soon_ || now - last_started_ >= refresh_every_)) {
        refresh_soon_ = false;
        running_ = true;
        last_started_ = now;
        worker_.ask({});
    }
    return *last_;
}

std::optional<AccessStatus> MediaAccessWatch::status(AccessKind kind, TimePoint now) {
    const auto both = answers(now);
    return kind == AccessKind::Camera ? both.camera : both.microphone;
}

}  // namespace app
