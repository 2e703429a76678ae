#include "obs/obs_runtime.h"

#include "base/async_mutex.h"
#include "base/async_queue.h"
#include "obs/hosted_pages.h"
#include "obs/scene_job.h"
#include "obs/shots/shot_ledger.h"
#include "page_host/page_host.h"
#include "obsws/client.h"

#include "diagnostics/log.h"
#include "diagnostics/panic.h"

#include <pthread.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <exception>
#include <future>
#include <thread>

namespace obs {

namespace asio = boost::asio;

namespace {

// Calls the task inside a coroutine of our own, so the callable lives in a plain frame.
asio::awaitable<void> run_task(std::function<asio::awaitable<void>()> task) { co_await task(); }

}  // namespace

std::pair<std::unique_ptr<ObsHandle>, std::shared_ptr<UiEventChannel>> ObsHandle::create(ObsHandleOptions options) {
    auto channel = std::make_shared<UiEventChannel>();
    std::unique_ptr<ObsHandle> handle(new ObsHandle(options));
    handle->events_ = UiEventSender(channel);

    // The workers get their own sender (created above) and the receiving ends of the queues.
    auto executor = handle->runtime_->executor();
    asio::co_spawn(executor, live_update_worker(handle->events_, handle->live_updates_, handle->client_), asio::detached);
    asio::co_spawn(executor, scene_job_worker(handle->events_, handle->scene_jobs_, handle->scene_job_count_, handle->client_,
                                                options.given_up_answer_wait), asio::detached);
    return {std::move(handle), std::move(channel)};
}

Runtime::Runtime(unsigned threads) : work_(boost::asio::make_work_guard(context_)) {
    unsigned count = threads ? threads : std::max(1u, std::thread::hardware_concurrency());
    try {
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                ::pthread_setname_np(::pthread_self(), "obs-runtime");  // named for a look from outside
                context_.run();
            });
    } catch (const std::exception& e) {
        diagnostics::panic(std::string("the asynchronous runtime cannot be started: ") + e.what());
    }
}

Runtime::~Runtime() { stop(); }

void Runtime::stop() {
    if (std::exchange(stopped_, true)) return;
    work_.reset();
    context_.stop();
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
    blocking_.join();
}

void Runtime::spawn(std::string name, std::function<asio::awaitable<void>()> task) {
    asio::co_spawn(context_, run_task(std::move(task)), [name = std::move(name)](std::exception_ptr error) {
        if (!error) return;
        try {
            std::rethrow_exception(error);
        } catch (const boost::system::system_error& e) {
            if (e.code() != asio::error::operation_aborted)
                diagnostics::log("PANIC in OBS task " + name + ": " + e.what());
        } catch (const std::exception& e) {
            diagnostics::log("PANIC in OBS task " + name + ": " + e.what());
        } catch (...) {
            diagnostics::log("PANIC in OBS task " + name + ": unknown exception");
        }
    });
}

void Runtime::run_blocking_for(std::chrono::milliseconds limit, std::function<asio::awaitable<void>()> work) {
    auto done = asio::co_spawn(context_, run_task(std::move(work)), asio::use_future);
    // On time out the work is left to finish (or fail) on its own; the caller goes on.
    done.wait_for(limit);
}

void Runtime::run_ready_here(std::chrono::microseconds limit) {
    if (stopped_ || context_.get_executor().running_in_this_thread()) return;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    try {
        while (context_.poll_one() != 0 && std::chrono::steady_clock::now() < deadline) {
        }
    } catch (const std::exception& e) {
        diagnostics::log(std::string("PANIC in OBS task run here: ") + e.what());
    }
}

ObsHandle::ObsHandle(ObsHandleOptions options)
    : options_(options), runtime_(std::make_unique<Runtime>(options.threads)) {
    seek_lock_ = std::make_shared<korvane::AsyncMutex>(runtime_->executor());
    video_lock_ = std::make_shared<korvane::AsyncMutex>(runtime_->executor());
    live_move_lock_ = std::make_shared<korvane::AsyncMutex>(runtime_->executor());
    live_updates_ = std::make_shared<korvane::AsyncQueue<LiveUpdateBatch>>(runtime_->executor());
    scene_jobs_ = std::make_shared<korvane::AsyncQueue<SceneJob>>(runtime_->executor());
    shot_ledger_ = std::make_shared<ShotLedger>();
    hosted_pages_ = make_hosted_pages();
}

ObsHandle::~ObsHandle() {
    // A request still waiting for OBS keeps its task alive, with what the task holds (the locks
    // every handle shares among it): closing the connection answers it, so the task ends.
    if (auto client = this->client()) {
        const std::weak_ptr<obsws::Client> closed = client;
        client->close();
        // Tasks keep their own reference to the client's cell: emptied, it no longer holds the
        // closed client for them.
        client_->set(nullptr);
        client.reset();
        // Watchers and waiting requests let go of the client once they have seen the close; the
        // runtime runs on until they have, for a second at most, as a busy machine resumes them late.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!closed.expired() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    scene_jobs_->close();
    live_updates_->close();
    runtime_->stop();
    // No page outlives the program (nor its browser's helpers).
    hosted_pages_->host->close_all();
}

namespace {

bool push_counted(korvane::AsyncQueue<SceneJob>& jobs, SceneJobCount& count, SceneJob job) {
    // Counted before the push, so the worker never ends more jobs than were queued.
    ++count.queued;
    if (jobs.push(std::move(job))) return true;
    --count.queued;
    return false;
}

}  // namespace

bool ObsHandle::queue_scene_job(SceneJob job) { return push_counted(*scene_jobs_, *scene_job_count_, std::move(job)); }

std::function<bool(SceneJob)> ObsHandle::scene_job_queue() const {
    return [jobs = scene_jobs_, count = scene_job_count_](SceneJob job) {
        return push_counted(*jobs, *count, std::move(job));
    };
}

void ObsHandle::send_live_updates(LiveUpdateBatch batch) {
    if (batch.empty()) return;
    if (!is_connected()) {
        events_.send(ui_event::Error{not_connected_text});
        return;
    }
    live_updates_->push(std::move(batch));
}

}  // namespace obs
