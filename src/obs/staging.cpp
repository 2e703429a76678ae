// The scene jobs of Preview staging: a shot staged into Preview, a plan for Preview, the
// restack of both show scenes, and song rows played and stopped.
#include "obs/obs_handle.h"
#include "obs/scene_assignment.h"
#include "obs/scene_job.h"
#include "obs/scene_plan_requests.h"
#include "obs/scene_timing_report.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <fmt/format.h>

#include <cmath>
#include <mutex>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// Carries one staging from stage_preview to run_stage. The previous items are those the staging
// replaces, and the order is passed on to the plan as it is.
struct StageArgs {
    ItemId item = 0;
    std::optional<ItemId> extra_item;
    std::optional<ItemId> previous_item;
    std::optional<ItemId> previous_extra_item;
    std::vector<ItemId> order;
    std::optional<MediaRestart> restart;
};

// The visibility changes of a staging, in the order they are sent.
ScenePlan staging_plan(const StageArgs& args) {
    ScenePlan plan;
    // An item that is staged again must not be hidden: item 7 after previous item 7 gives only
    // "show 7", while previous item 5 gives "hide 5, show 7".
    if (args.previous_item && *args.previous_item != args.item) plan.hide.push_back(*args.previous_item);
    // The old second item goes when the new staging has none or a different one: after 7 with 8,
    // staging 7 alone hides 8.
    if (args.previous_extra_item && (!args.extra_item || *args.extra_item != *args.previous_extra_item))
        plan.hide.push_back(*args.previous_extra_item);
    plan.show.push_back(args.item);
    if (args.extra_item) plan.show.push_back(*args.extra_item);
    plan.order = args.order;
    return plan;
}

// The restart comes before the seek because it puts the media back at its beginning and would undo
// a cursor set earlier. A start of 2.5 s sends the cursor 2500; a zero, negative, NaN or infinite
// start sends none.
asio::awaitable<void> restart_media_at(obsws::Client& client, MediaRestart restart) {
    json action = {{"inputName", restart.input}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART"}};
    co_await client.call("TriggerMediaInputAction", std::move(action));  // failures here are not reported
    if (!(restart.start_seconds > 0) || !std::isfinite(restart.start_seconds)) co_return;
    auto ms = static_cast<std::int64_t>(static_cast<double>(restart.start_seconds) * 1000.0);
    json cursor = {{"inputName", restart.input}, {"mediaCursor", ms}};
    co_await client.call("SetMediaInputCursor", std::move(cursor));
}

// The stamp holds the Program side as it was when the job was queued, and the plan goes to the
// opposite scene, Preview. A dropped stamp ends the job before any request is sent.
asio::awaitable<void> run_stage(ClientRef client, UiEventSender events, ProgramSideStamp stamp, StageArgs args) {
    if (stamp.dropped(events)) co_return;
    const bool b = stamp.queued_value;
    auto started = std::chrono::steady_clock::now();
    // This check has to come before the plan: if OBS had the two scenes the other way round, the
    // plan would change the items on air.
    auto check = co_await ensure_scene_assignment(*client, b);
    if (!check) {
        events.send(ui_event::Error{fmt::format("stage (scene check): {}", check.error().text())});
        co_return;
    }
    // The check itself worked here but its answer is no, so there is no request error to quote and
    // a fixed text is sent.
    if (!*check) {
        events.send(ui_event::Error{assignment_stuck_text});
        co_return;
    }
    auto staged = co_await apply_scene_plan(*client, show_scene(!b), staging_plan(args));
    if (!staged) {
        events.send(ui_event::Error{fmt::format("stage: {}", staged.error().text())});
        co_return;
    }
    // Runs only after the plan was applied, so a failed staging leaves the media where it was.
    if (args.restart) co_await restart_media_at(*client, std::move(*args.restart));
    report_if_slow(events, "stage", started);
}

}  // namespace

void ObsHandle::stage_preview(ItemId item, std::optional<ItemId> extra_item, std::optional<ItemId> previous_item,
                              std::optional<ItemId> previous_extra_item, std::vector<ItemId> order,
                              std::optional<MediaRestart> restart) {
    auto client = this->client();
    if (!client) {
        events_.send(ui_event::Error{not_connected_text});
        return;
    }
    // Held through a shared pointer because the job's lambda is not mutable: its captures are
    // const inside it, but what the pointer refers to can still be moved out. The arguments are
    // gone after the first run.
    auto args = std::make_shared<StageArgs>(StageArgs{item, extra_item, previous_item, previous_extra_item,
                                                      std::move(order), std::move(restart)});
    queue_scene_job({[client, events = events_, stamp = stamp_program_side(), args]() -> asio::awaitable<void> {
                         co_await run_stage(client, events, stamp, std::move(*args));
                     },
                     options_.scene_job_limit});
}

// Applies a ready plan to the scene opposite the stamped Program side. Unlike a staging it makes
// no scene assignment check of its own and restarts no media.
void ObsHandle::resync_preview(ScenePlan plan) {
    auto client = this->client();
    if (!client) {
        events_.send(ui_event::Error{not_connected_text});
        return;
    }
    auto stamp = stamp_program_side();
    auto shared_plan = std::make_shared<ScenePlan>(std::move(plan));
    queue_scene_job({[client, events = events_, stamp, shared_plan]() -> asio::awaitable<void> {
                         if (stamp.dropped(events)) co_return;
                         auto done = co_await apply_scene_plan(*client, show_scene(!stamp.queued_value),
                                                               std::move(*shared_plan));
                         if (!done) events.send(ui_event::Error{fmt::format("preview resync: {}", done.error().text())});
                     },
                     options_.scene_job_limit});
}

// A restack in the scene-job queue whose orders a newer request may still replace. The lock guards
// "started" and "orders", which both the asking side and the job use. Once "started" is true the
// job has taken the orders, and a replacement would be lost.
struct ObsHandle::QueuedRestack {
    struct Orders {
        // Travels with the orders, so that a replacement brings its own Program side and the job
        // checks the newest request.
        ProgramSideStamp stamp;
        bool first_is_b = false;
        bool second_is_b = false;
        std::vector<ItemId> first;
        std::vector<ItemId> second;
    };
    std::mutex lock;
    bool started = false;
    ClientRef client;
    Orders orders;
};

// A show opened makes its shots in many jobs, and the staging asks for a restack after each: at
// 5000 shots two hundred restacks, each reading both scenes whole, would hold a TAKE behind them
// for minutes.
void ObsHandle::restack_scene(bool first_is_b, std::vector<ItemId> first_order, bool second_is_b,
                              std::vector<ItemId> second_order) {
    auto client = this->client();
    // Gives up without an event here, unlike the stagings and sounds.
    if (!client) return;
    QueuedRestack::Orders orders{stamp_program_side(), first_is_b, second_is_b, std::move(first_order),
                                 std::move(second_order)};
    const auto& count = *scene_job_count_;
    // The waiting restack is reused only on the same connection and while it is still the last job
    // queued. If it brought the count to 41, another request at 41 replaces its orders; at 42 some
    // job stands behind it, and the new orders must run after that job.
    if (queued_restack_ && queued_restack_->client == client && count.queued.load() == restack_queued_at_) {
        std::lock_guard guard(queued_restack_->lock);
        // The job may start between the count check and the lock. The request then falls through
        // and queues a restack of its own.
        if (!queued_restack_->started) {
            queued_restack_->orders = std::move(orders);
            return;
        }
    }
    auto asked = std::make_shared<QueuedRestack>();
    asked->client = client;
    asked->orders = std::move(orders);
    const auto before = count.queued.load();
    const bool queued = queue_scene_job({[asked, events = events_]() -> asio::awaitable<void> {
                                             QueuedRestack::Orders now;
                                             {
                                                 // The inner block releases the lock before the first
                                                 // co_await; a mutex must not stay locked while the
                                                 // coroutine is suspended, as it may resume on
                                                 // another thread.
                                                 std::lock_guard guard(asked->lock);
                                                 asked->started = true;
                                                 now = std::move(asked->orders);
                                             }
                                             if (now.stamp.dropped(events)) co_return;
                                             auto& client = *asked->client;
                                             co_await restack(client, show_scene(now.first_is_b), std::move(now.first));  // silent
                                             co_await restack(client, show_scene(now.second_is_b), std::move(now.second));
                                         },
                                         options_.scene_job_limit});
    // The earlier restack is forgotten in any case. The new one is remembered only if it was
    // queued and the count rose by exactly one.
    queued_restack_.reset();
    // A job another thread queued meanwhile runs after this one: a later restack goes after it too.
    if (queued && count.queued.load() == before + 1) {
        queued_restack_ = std::move(asked);
        restack_queued_at_ = before + 1;
    }
}

// The volume goes before the restart, so that the sound does not begin at its old level. A refused
// volume does not hold back the restart, and only a failed restart is reported.
void ObsHandle::play_sound(std::string input, float level) {
    auto client = this->client();
    if (!client) {
        events_.send(ui_event::Error{not_connected_text});
        return;
    }
    queue_scene_job({[client, events = events_, stamp = stamp_program_side(), input = std::move(input),
                      level]() -> asio::awaitable<void> {
                         if (stamp.dropped(events)) co_return;
                         json volume = {{"inputName", input}, {"inputVolumeMul", level}};
                         co_await client->call("SetInputVolume", std::move(volume));  // a refusal is not reported
                         json restart = {{"inputName", input},
                                         {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART"}};
                         auto reply = co_await client->call("TriggerMediaInputAction", std::move(restart));
                         if (!reply) events.send(ui_event::Error{fmt::format("play sound: {}", reply.error().text())});
                     },
                     options_.scene_job_limit});
}

// Uses the same queue as play_sound, so a stop asked for after a play is sent after that play's
// restart.
void ObsHandle::stop_sound(std::string input) {
    auto client = this->client();
    if (!client) {
        events_.send(ui_event::Error{not_connected_text});
        return;
    }
    queue_scene_job({[client, events = events_, stamp = stamp_program_side(),
                      input = std::move(input)]() -> asio::awaitable<void> {
                         if (stamp.dropped(events)) co_return;
                         json stop = {{"inputName", input}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_STOP"}};
                         auto reply = co_await client->call("TriggerMediaInputAction", std::move(stop));
                         if (!reply) events.send(ui_event::Error{fmt::format("stop sound: {}", reply.error().text())});
                     },
                     options_.scene_job_limit});
}

}  // namespace obs
