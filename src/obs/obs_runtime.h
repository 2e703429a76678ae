#pragma once
// The asynchronous runtime behind ObsHandle: one io_context run by a few threads, the pool for
// blocking work (files, processes, decoding), and the two queue workers. Only the files that run
// tasks on it include this header; the many that just call the handle never parse Asio.
#include "obs/obs_handle.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace obs {

struct SceneJob;

class Runtime {
public:
    // `threads`: 0 for one per processor core.
    explicit Runtime(unsigned threads);
    // Stops the threads at once; what was still running is abandoned.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    boost::asio::any_io_executor executor() { return context_.get_executor(); }
    boost::asio::any_io_executor blocking_executor() { return blocking_.get_executor(); }

    // Starts a one-shot task; nothing waits for it. An exception escaping it is logged as
    // "PANIC in OBS task {name}: {what}".
    void spawn(std::string name, std::function<boost::asio::awaitable<void>()> task);
    // Runs `work` and waits for it at most `limit`; past that the work is left to finish alone.
    void run_blocking_for(std::chrono::milliseconds limit, std::function<boost::asio::awaitable<void>()> work);
    // Runs on the calling thread what is ready to run, until nothing is or `limit` has passed.
    // A caller that has just queued urgent work (the TAKE) so starts it at once, rather than
    // waiting for an idle runtime thread to wake (tens of microseconds). Handlers already run on
    // any of the runtime's threads, so one more runner changes nothing for them. Does nothing
    // when called from a runtime thread, or once stopped.
    void run_ready_here(std::chrono::microseconds limit);
    // Lets the threads go: after this no task runs again.
    void stop();

private:
    boost::asio::io_context context_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    boost::asio::thread_pool blocking_{2};
    std::vector<std::thread> threads_;
    bool stopped_ = false;
};

// The two workers, started by ObsHandle::create; each ends when its queue is closed.
// A scene job that gave up on a request of the connection in `client` ends once OBS has answered
// it (OBS still carries it out), or after `answer_wait`, so that no two jobs' changes land in OBS
// side by side.
boost::asio::awaitable<void> scene_job_worker(UiEventSender events, std::shared_ptr<korvane::AsyncQueue<SceneJob>> jobs,
                                              std::shared_ptr<SceneJobCount> count, Shared<ClientRef> client,
                                              std::chrono::milliseconds answer_wait);
boost::asio::awaitable<void> live_update_worker(UiEventSender events,
                                                std::shared_ptr<korvane::AsyncQueue<LiveUpdateBatch>> batches,
                                                Shared<ClientRef> client);

}  // namespace obs
