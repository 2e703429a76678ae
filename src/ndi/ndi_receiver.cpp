#include "ndi/ndi_receiver.h"

namespace ndi {

namespace {

void note_receiver_error(ReceiverShared& shared, std::string text) {
    std::lock_guard hold(shared.lock);
    shared.error = std::move(text);
}

void receive_video(const NdiSource& source, ReceiverShared& shared) {
    auto loaded = runtime();
    if (!loaded) return note_receiver_error(shared, "NDI init failed: " + loaded.error());
    auto link = (*loaded)->open_video(source);
    if (!link) return note_receiver_error(shared, "NDI connect failed: " + link.error());
    while (shared.running.load()) {
        auto got = (*link)->capture(std::chrono::milliseconds(100));
        if (!got) continue;
        std::lock_guard hold(shared.lock);
        shared.picture = std::move(*got);
        shared.picture_time = std::chrono::steady_clock::now();
    }
}

}  // namespace

void NdiReceiver::connect(const NdiSource& source) {
    disconnect();
    source_name_ = source.name;
    shared_ = std::make_shared<ReceiverShared>();
    worker_ = std::thread([source, shared = shared_] {
        receive_video(source, *shared);
        std::lock_guard hold(shared->lock);
        shared->ended = true;
        shared->ended_signal.notify_all();
    });
}

void NdiReceiver::disconnect() {
    if (shared_) {
        shared_->running.store(false);
        std::unique_lock hold(shared_->lock);
        bool ended = shared_->ended_signal.wait_for(hold, std::chrono::seconds(1), [&] { return shared_->ended; });
        hold.unlock();
        // A worker stuck in the runtime is left to end on its own; it holds its own share.
        if (ended) worker_.join();
        else worker_.detach();
    }
    shared_.reset();
    source_name_.reset();
}

NdiFeedState NdiReceiver::feed_state(Clock::time_point now) const {
    if (!source_name_ || !shared_) return NdiFeedState::NoSource;
    std::lock_guard hold(shared_->lock);
    if (!shared_->picture_time) return NdiFeedState::Connecting;
    return now - *shared_->picture_time <= signal_lost_after ? NdiFeedState::Live : NdiFeedState::SignalLost;
}

std::optional<Picture> NdiReceiver::latest_frame() const {
    if (!shared_) return std::nullopt;
    std::lock_guard hold(shared_->lock);
    return shared_->picture;
}

std::optional<std::string> NdiReceiver::last_error() const {
    if (!shared_) return std::nullopt;
    std::lock_guard hold(shared_->lock);
    return shared_->error;
}

}  // namespace ndi
