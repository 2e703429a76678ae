#pragma once
// A worker thread of its own for reads the frame must not make itself (each is a system call or
// many): the frame asks and takes answers without waiting and without a system call of its own.
// An ask wakes the worker (asks are seconds apart; the worker sleeps until one comes rather than
// looking on a clock); its answers come back through a Channel.
//
// Destroyed with a read under way, the worker finishes that read, drops its answer and ends,
// letting the reader go; nobody waits for it.
#include "base/channel.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

template <class Ask, class Answer>
class BackgroundReader {
public:
    using Read = std::function<Answer(const Ask&)>;

    explicit BackgroundReader(Read read) : state_(std::make_shared<State>(std::move(read))) {
        std::thread([state = state_] { work(*state); }).detach();
    }
    ~BackgroundReader() {
        {
            std::lock_guard lock(state_->mutex);
            state_->stop = true;
        }
        state_->woken.notify_all();
    }
    BackgroundReader(const BackgroundReader&) = delete;
    BackgroundReader& operator=(const BackgroundReader&) = delete;

    // A read of `ask` soon; an ask not yet taken up is replaced.
    void ask(Ask ask) {
        {
            std::lock_guard lock(state_->mutex);
            state_->asked = std::move(ask);
        }
        state_->woken.notify_one();
    }
    // The oldest answer not taken yet.
    std::optional<Answer> take() { return state_->answers.try_recv(); }

private:
    struct State {
        explicit State(Read r) : read(std::move(r)) {}
        Read read;
        std::mutex mutex;
        std::condition_variable woken;  // an ask, or the end
        std::optional<Ask> asked;
        bool stop = false;
        Channel<Answer> answers;
    };

    static void work(State& state) {
        for (;;) {
            std::unique_lock lock(state.mutex);
            state.woken.wait(lock, [&] { return state.stop || state.asked.has_value(); });
            if (state.stop) return;
            if (!state.asked) continue;
            Ask ask = std::move(*state.asked);
            state.asked.reset();
            lock.unlock();
            state.answers.send(state.read(ask));
        }
    }

    std::shared_ptr<State> state_;
};
