// The scene-job worker and the live-update worker.
#include "base/async_queue.h"
#include "obs/obs_handle.h"
#include "obs/scene_job.h"
#include "obs/scene_job_clock.h"
#include "obsws/client.h"

#include "diagnostics/log.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <cmath>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

bool ProgramSideStamp::dropped(const UiEventSender& events) const {
    if (program_is_b->get() == queued_value) return false;
    events.send(ui_event::Log{take_drop_text});
    return true;
}

namespace {

// Runs the job; an exception escaping it is logged and never stops the worker.
asio::awaitable<void> run_guarded(const std::function<asio::awaitable<void>()>& make) {
    try {
        co_await make();
    } catch (const boost::system::system_error& e) {
        if (e.code() != asio::error::operation_aborted)
            diagnostics::log(std::string("PANIC in OBS task scene job: ") + e.what());
    } catch (const std::exception& e) {
        diagnostics::log(std::string("PANIC in OBS task scene job: ") + e.what());
    }
}

// The deadline of a job starting now, or none when the limit is too large to add.
std::optional<std::chrono::steady_clock::time_point> deadline_after(std::chrono::nanoseconds limit) {
    auto now = std::chrono::steady_clock::now();
    if (limit < std::chrono::nanoseconds::zero()) limit = std::chrono::nanoseconds::zero();
    if (limit > std::chrono::steady_clock::time_point::max() - now) return std::nullopt;
    return now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
}

// How many of its limits a job that OBS keeps answering may run.
constexpr int answered_limits = 4;

// The timing of a job starting now; none when its limit is too large for the clock. OBS's late
// answers lengthen it up to the cap.
std::optional<SceneJobClock::Timing> job_timing(std::chrono::nanoseconds limit, const ClientRef& connection) {
    const auto deadline = deadline_after(limit);
    if (!deadline) return std::nullopt;
    SceneJobClock::Timing timing{*deadline, std::max(limit, std::chrono::nanoseconds::zero()), std::nullopt, {}};
    if (!connection || limit > std::chrono::nanoseconds::max() / answered_limits) return timing;
    timing.cap = deadline_after(limit * answered_limits);
    timing.oldest_wait = [weak = std::weak_ptr<obsws::Client>(connection)] {
        const auto client = weak.lock();
        return client ? client->oldest_unanswered() : std::nullopt;
    };
    return timing;
}

// A job cancelled while it waited for OBS (it ran out of time) left its request with OBS, which
// still carries it out: what the next job asks (a TAKE's Preview change beside that job's new
// items) must not land beside it. `before`: the requests given up on before the job started, which
// are not the job's to wait for.
asio::awaitable<void> wait_for_given_up_requests(const ClientRef& client, std::size_t before,
                                                 std::chrono::milliseconds answer_wait) {
    auto executor = co_await asio::this_coro::executor;
    const auto until = std::chrono::steady_clock::now() + answer_wait;
    while (client->is_open() && client->abandoned_requests() > before && std::chrono::steady_clock::now() < until) {
        asio::steady_timer pause(executor, std::chrono::milliseconds(20));
        co_await pause.async_wait(asio::use_awaitable);
    }
    if (!client->is_open() || client->abandoned_requests() <= before) co_return;
    diagnostics::log("OBS has not answered a request a scene job gave up on; the next job starts all the same");
    // Waited for once: a request OBS never answers does not hold every job after it.
    client->forget_abandoned_requests();
}

// Runs the jobs one after another under the clock: a job that runs out of time is cancelled at its
// current wait and sends nothing more. A job has ended once OBS has answered all it sent.
asio::awaitable<void> run_scene_jobs(UiEventSender events, std::shared_ptr<korvane::AsyncQueue<SceneJob>> jobs,
                                     std::shared_ptr<SceneJobCount> count, std::shared_ptr<SceneJobClock> clock,
                                     Shared<ClientRef> client, std::chrono::milliseconds answer_wait) {
    for (;;) {
        auto job = co_await jobs->pop();
        if (!job) break;
        const auto connection = client->get();
        auto timing = job_timing(job->limit, connection);
        const bool timed = timing.has_value();
        const auto given_up_before = connection ? connection->abandoned_requests() : 0;
        if (timing) clock->start(std::move(*timing));
        co_await run_guarded(job->job);
        const bool ran_out = timed && clock->stop();
        if (ran_out) {
            // The cancellation was this job's: the next one starts afresh.
            co_await asio::this_coro::reset_cancellation_state();
            events.send(ui_event::Error{job_timeout_text});
        }
        if (connection) co_await wait_for_given_up_requests(connection, given_up_before, answer_wait);
        ++count->ended;
    }
}

}  // namespace

asio::awaitable<void> scene_job_worker(UiEventSender events, std::shared_ptr<korvane::AsyncQueue<SceneJob>> jobs,
                                       std::shared_ptr<SceneJobCount> count, Shared<ClientRef> client,
                                       std::chrono::milliseconds answer_wait) {
    auto executor = co_await asio::this_coro::executor;
    // Outlives the coroutine bound to its signal.
    auto clock = std::make_shared<SceneJobClock>(executor);
    co_await asio::co_spawn(executor,
                            run_scene_jobs(std::move(events), std::move(jobs), std::move(count), clock, std::move(client),
                                           answer_wait),
                            asio::bind_cancellation_slot(clock->slot(), asio::use_awaitable));
}

namespace {

asio::awaitable<void> apply(obsws::Client& client, const UiEventSender& events, const LiveUpdate& update) {
    if (auto* file = std::get_if<live_update::SetFile>(&update)) {
        json data = {{"inputName", file->source}, {"inputSettings", {{"file", file->file}}}, {"overlay", true}};
        auto reply = co_await client.call("SetInputSettings", std::move(data));
        if (!reply) events.send(ui_event::Error{"slideshow: " + reply.error().text()});
    } else if (auto* opacity = std::get_if<live_update::SetOpacity>(&update)) {
        double value = std::clamp(static_cast<double>(opacity->opacity), 0.0, 1.0);
        if (std::isnan(opacity->opacity)) value = 0.0;
        json data = {{"sourceName", opacity->source},
                     {"filterName", "Opacity"},
                     {"filterSettings", {{"opacity", value}}},
                     {"overlay", true}};
        auto reply = co_await client.call("SetSourceFilterSettings", std::move(data));
        if (!reply && !reply.error().is_status(obsws::status::resource_not_found))
            events.send(ui_event::Error{"slideshow: " + reply.error().text()});
    } else if (auto* ensure = std::get_if<live_update::EnsureOpacityFilter>(&update)) {
        json list_data = {{"sourceName", ensure->source}};
        auto list = co_await client.call("GetSourceFilterList", std::move(list_data));
        if (!list) {
            events.send(ui_event::Error{"slideshow: " + list.error().text()});
            co_return;
        }
        for (const auto& filter : list->value("filters", json::array()))
            if (filter.is_object() && filter.value("filterName", "") == "Opacity") co_return;
        json create = {{"sourceName", ensure->source},
                       {"filterName", "Opacity"},
                       {"filterKind", "color_filter_v2"},
                       {"filterSettings", {{"opacity", 1.0}}}};
        auto created = co_await client.call("CreateSourceFilter", std::move(create));
        if (!created && created.error().is_status(obsws::status::resource_already_exists)) {
            json settings = {{"sourceName", ensure->source}, {"filterName", "Opacity"}, {"filterSettings", {{"opacity", 1.0}}}};
            created = co_await client.call("SetSourceFilterSettings", std::move(settings));
        }
        if (!created) events.send(ui_event::Error{"slideshow: " + created.error().text()});
    } else if (auto* wait = std::get_if<live_update::Wait>(&update)) {
        asio::steady_timer timer(co_await asio::this_coro::executor,
                                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait->duration));
        co_await timer.async_wait(asio::use_awaitable);
    }
}

}  // namespace

asio::awaitable<void> live_update_worker(UiEventSender events, std::shared_ptr<korvane::AsyncQueue<LiveUpdateBatch>> batches,
                                         Shared<ClientRef> client_slot) {
    for (;;) {
        auto batch = co_await batches->pop();
        if (!batch) break;
        // The client is taken once per batch; with none (OBS went away) the batch is dropped.
        auto client = client_slot->get();
        if (!client) continue;
        for (const auto& update : *batch) {
            try {
                co_await apply(*client, events, update);
            } catch (const boost::system::system_error& e) {
                if (e.code() == asio::error::operation_aborted) co_return;  // the runtime is shutting down
                diagnostics::log(std::string("PANIC in OBS task live update: ") + e.what());
            } catch (const std::exception& e) {
                diagnostics::log(std::string("PANIC in OBS task live update: ") + e.what());
            }
        }
    }
}

}  // namespace obs
