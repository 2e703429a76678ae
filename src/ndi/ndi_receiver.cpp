/*
 * Receives one NDI source with two workers, one for pictures and one for sound. `connect` gives
 * them a fresh `ReceiverShared`, through which they deliver picture and errors and report their
 * end; the audio cells outlive the connection. `disconnect` lowers the running flag, waits a
 * limited time for both reports, then joins or detaches the threads. The state queries derive
 * their answer from the age of the last picture or sound.
 */
#include "ndi/ndi_receiver.h"

namespace ndi {

namespace {

void note_receiver_error(ReceiverShared& shared, std::optional<std::string> text) {
    std::lock_guard hold(shared.lock);
    shared.error = std::move(text);
}

void receive_video(const NdiSource& source, ReceiverShared& shared) {
    // Declared before `link` and so destroyed after it: an open link still uses the runtime.
    auto loaded = runtime();
    if (!loaded) return note_receiver_error(shared, "NDI init failed: " + loaded.error());
    auto link = (*loaded)->open_video(source);
    // With no picture time ever set, the state stays `Connecting` after such a failure; the reason
    // is in `last_error`.
    if (!link) return note_receiver_error(shared, "NDI connect failed: " + link.error());
    while (shared.running.load()) {
        auto got = (*link)->capture(std::chrono::milliseconds(100));
        // Taken only after the capture, so the UI thread doesn't wait out its 100 ms. That timeout
        // also bounds how long a lowered flag goes unnoticed in the capture.
        std::lock_guard hold(shared.lock);
        if (!got) {
            // A lost signal drops the picture; its time stays, so the state reads lost.
            if (shared.picture_time && std::chrono::steady_clock::now() - *shared.picture_time > signal_lost_after)
                shared.picture.reset();
            continue;
        }
        shared.picture = std::move(*got);
        shared.picture_time = std::chrono::steady_clock::now();
    }
}

// A worker of the connection; the receiver waits for both to report their end.
template <class Work>
std::thread receiver_worker(std::shared_ptr<ReceiverShared> shared, Work work) {
    return std::thread([shared = std::move(shared), work = std::move(work)] {
        work(*shared);
        std::lock_guard hold(shared->lock);
        // Counted down under the lock, so `disconnect` can't miss the signal between its check and
        // its wait.
        --shared->workers_running;
        shared->ended_signal.notify_all();
    });
}

}  // namespace

void NdiReceiver::connect(const NdiSource& source) {
    disconnect();
    source_name_ = source.name;
    // A new object for each connection: an earlier worker that was left detached still holds the
    // old one, whose flag is down, and can't put its picture into this connection.
    shared_ = std::make_shared<ReceiverShared>();
    // Set before the threads start, as a worker may end and count down at once.
    shared_->workers_running = 2;
    video_worker_ = receiver_worker(shared_, [source](ReceiverShared& shared) { receive_video(source, shared); });
    audio_worker_ = receiver_worker(shared_, [source, cells = audio_, device = output_device](ReceiverShared& shared) {
        play_received_audio(source, shared.running, *cells,
                            [&shared](std::optional<std::string> text) { note_receiver_error(shared, std::move(text)); },
                            ndi::output_device(device));
    });
}

void NdiReceiver::disconnect() {
    if (shared_) {
        shared_->running.store(false);
        std::unique_lock hold(shared_->lock);
        // Gives up the lock while waiting, which the workers need to report their end.
        bool ended = shared_->ended_signal.wait_for(hold, std::chrono::seconds(1),
                                                    [&] { return shared_->workers_running == 0; });
        hold.unlock();
        // Workers stuck in the runtime or a device are left to end on their own; they hold their share.
        for (auto* worker : {&video_worker_, &audio_worker_}) {
            if (!worker->joinable()) continue;
            if (ended) worker->join();
            else worker->detach();
        }
        std::lock_guard cells(audio_->lock);
        // The cells are kept, so without this the old source's last sound could count as the next
        // one's level.
        audio_->audio_time.reset();
    }
    shared_.reset();
    source_name_.reset();
}

NdiFeedState NdiReceiver::feed_state(Clock::time_point now) const {
    if (!source_name_ || !shared_) return NdiFeedState::NoSource;
    std::lock_guard hold(shared_->lock);
    if (!shared_->picture_time) return NdiFeedState::Connecting;
    // A picture 1200 ms old is still live, one of 1201 ms is lost. The time outlasts the dropped
    // picture, which keeps a lost signal apart from a first connection.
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

std::optional<float> NdiReceiver::audio_level(Clock::time_point now) const {
    if (!source_name_) return std::nullopt;
    std::lock_guard hold(audio_->lock);
    if (!audio_->audio_time || now - *audio_->audio_time > signal_lost_after) return std::nullopt;
    return audio_->level_db;
}

void NdiReceiver::set_gain(float gain) {
    std::lock_guard hold(audio_->lock);
    audio_->gain = gain;
}

float NdiReceiver::gain() const {
    std::lock_guard hold(audio_->lock);
    return audio_->gain;
}

}  // namespace ndi
