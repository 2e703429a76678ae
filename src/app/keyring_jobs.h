#pragma once
// The App's calls into the keyring, off the frame: a keyring that is locked may wait for its
// password without end (a prompt on the desktop), and the window must go on drawing meanwhile.
// Each job runs on one worker, in the order asked; what it found comes back on the App's own
// channel and is applied by the frame's event pump, oldest first.
#include "base/channel.h"
#include "base/serial_worker.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace app {

class KeyringJobs {
public:
    using Clock = SerialWorker::Clock;

    // How long a job runs before the window says the keyring is waiting.
    static constexpr std::chrono::milliseconds waiting_after{1000};

    // `work` runs on the worker (it must not touch the App); `then` runs in a later frame with
    // what `work` returned.
    template <class Work, class Then>
    void run(Work work, Then then) {
        using Answer = std::invoke_result_t<Work&>;
        worker_.run([work = std::move(work), then = std::move(then), done = Sender<Done>(done_)]() mutable {
            auto answer = std::make_shared<Answer>(work());
            done.send([then = std::move(then), answer] { then(std::move(*answer)); });
        });
        ++asked_;
    }

    // Applies what came back since the last call (the frame's event pump).
    void apply_answers();
    // Returns once the jobs asked for so far have run (their answers wait for the next frame),
    // or at the deadline: false then.
    bool settle(Clock::time_point deadline) { return worker_.settle(deadline); }
    // Jobs asked for whose answer the frame hasn't applied yet.
    bool pending() const { return applied_ < asked_; }
    // When the job now running began, once it has run past `waiting_after` (real time); none
    // otherwise.
    std::optional<Clock::time_point> waiting_since() const;

private:
    using Done = std::function<void()>;
    std::uint64_t asked_ = 0;
    std::uint64_t applied_ = 0;
    std::shared_ptr<Channel<Done>> done_ = std::make_shared<Channel<Done>>();
    SerialWorker worker_;  // last: it ends first, and answers after that go nowhere
};

}  // namespace app
