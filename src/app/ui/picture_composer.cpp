/*
 * Composes pictures on detached threads while the callbacks stay behind in waiting_, matched to
 * answers by job number. compose files the callback before it starts the thread; the thread sends
 * a Reply through the channel, and deliver takes it out and runs the callback. waiting_ and
 * next_job_ have no lock, so compose and deliver must be called on the same thread.
 */
#include "app/ui/picture_composer.h"

#include "app/ui/picture_texts.h"
#include "diagnostics/log.h"
#include "library/picture_composite.h"

#include <thread>

namespace app {
namespace {

class PictureComposerNotAvailable final : public PictureComposer {
public:
    PictureComposerNotAvailable() { diagnostics::log("picture composing is not available in this build yet"); }
    void compose(ComposeJob, std::function<void(CompositeResult)> done) override {
        // Runs inside compose, before it returns, so a caller must have its own state ready before
        // asking.
        done(korvane::fail(texts::picture::composing_not_available));
    }
};

}  // namespace

ThreadPictureComposer::ThreadPictureComposer() : replies_(std::make_shared<Channel<Reply>>()) {}

void ThreadPictureComposer::compose(ComposeJob job, std::function<void(CompositeResult)> done) {
    const auto id = next_job_++;
    waiting_.emplace(id, std::move(done));
    // The thread holds the channel, never the composer: a reply after the App has gone is dropped.
    std::thread([job = std::move(job), id, replies = Sender<Reply>(replies_)] {
        auto composed = library::compose_picture(job.source, job.crop, job.fill, job.width, job.height, job.output);
        CompositeResult result = composed ? CompositeResult(job.output) : CompositeResult(korvane::fail(composed.error()));
        replies.send(Reply{id, std::move(result)});
    }).detach();
}

std::size_t ThreadPictureComposer::deliver() {
    std::size_t answered = 0;
    while (auto reply = replies_->try_recv()) {
        auto found = waiting_.find(reply->job);
        if (found == waiting_.end()) continue;
        // Taken out and erased before it runs, so in_flight() no longer counts this job inside
        // `done`, and `done` may start another.
        auto done = std::move(found->second);
        waiting_.erase(found);
        done(std::move(reply->result));
        ++answered;
    }
    return answered;
}

std::unique_ptr<PictureComposer> picture_composer_not_available() {
    return std::make_unique<PictureComposerNotAvailable>();
}

}  // namespace app
