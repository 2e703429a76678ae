/*
 * Turns requests about shots into obs-websocket work and reports the outcome as UI events. The
 * functions that queue work read the handle's values first, capture them in a coroutine and pass
 * it to `queue_scene_job` with a time limit; jobs that capture `&obs` need the handle to outlive
 * them. Creation picks an input kind, opens a hosted page if one is needed, builds, then updates
 * the ledger before reporting. Removal takes items before inputs, and `ShotRemovals` gathers
 * neighbouring removals into one job through a batch shared between caller and job. Re-placing
 * marks the ledger's knowledge of the look as stale.
 */
#include "obs/browser_pages.h"
#include "obs/capture_target_poll.h"
#include "obs/hosted_pages.h"
#include "obs/scene_job.h"
#include "obs/shots/shot_jobs.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include "obs/shots/build.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/inputs.h"
#include "obs/shots/look.h"
#include "obs/shots/perf_report.h"
#include "obs/shots/reconcile.h"
#include "obs/shots/save_hold.h"
#include "obs/shots/shot_ledger.h"
#include "obs/wake_signal.h"
#include "private_obs/scene_names.h"
#include "private_obs/watchdog.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <mutex>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace asio::experimental::awaitable_operators;

// Why OBS didn't make the shot, as its tile says it: OBS without the kind gets its own plain words.
std::string refusal_reason(const std::string& kind, const obsws::Error& error) {
    // This test must come before the general one, since both match an unknown kind.
    // `report_refused_build` compares the text returned here with the same constant to leave out
    // the error line.
    if (is_unknown_kind(error) && kind == "browser_source") return no_browser_source_refusal;
    if (is_unknown_kind(error)) return "this OBS has no \"" + kind + "\" input kind: " + error.text();
    return error.text();
}

// The page host wins over the kinds table: a shot it shows gets `hosted_page_kind` without a
// lookup. Otherwise the result may be empty, which `creation_kind` reports.
std::optional<std::string> shot_kind(const ObsShot& shot, const InputKinds& kinds) {
    if (shown_by_page_host(shot, kinds)) return hosted_page_kind;
    return input_kind_for_shot(shot, kinds);
}

// A shot this OBS can't make is refused at once, with no status line of its own: the render check
// says once per connection that this OBS shows no web pages. Words too many to draw are the
// show's own: the status line says so.
bool refused_before_sending(const ObsShot& shot, const InputKinds& kinds, const UiEventSender& events) {
    // A shot shown by the page host is checked for its words alone. The words are asked about
    // again below because, for other shots, the refusal may have a different cause, and only too
    // many words get a status line.
    auto refusal = shown_by_page_host(shot, kinds) ? words_refusal(shot) : refusal_before_sending(shot, kinds);
    if (!refusal) return false;
    if (auto words = words_refusal(shot)) events.send(ui_event::Status{words_not_sent_text(shot, *words)});
    events.send(ui_event::ShotRefused{shot.id, *refusal});
    return true;
}

}  // namespace

// Having no microphone entry is an ordinary answer: nothing is reported here, and the build is
// simply handed an empty kind.
std::optional<std::string> audio_input_kind(const InputKinds& kinds) {
    auto it = kinds.find(InputRole::Microphone);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// Each empty return follows exactly one `ShotRefused`, sent either by `refused_before_sending` or
// below, so a caller just stops and must not send another.
std::optional<std::string> creation_kind(const ObsShot& shot, const InputKinds& kinds, const UiEventSender& events,
                                         Making making) {
    if (refused_before_sending(shot, kinds, events)) return std::nullopt;
    auto kind = shot_kind(shot, kinds);
    if (!kind) {
        events.send(ui_event::Error{making == Making::many ? no_kind_text(shot.source_type, shot.name)
                                                           : no_kind_text(shot.source_type)});
        events.send(ui_event::ShotRefused{shot.id, missing_kind_refusal(shot.source_type)});
    }
    return kind;
}

// Both tests are needed: a shot of another source type made with the same kind opens no page, and
// neither does a web page made with `browser_source`.
bool opens_hosted_page(const ObsShot& shot, const std::string& kind) {
    return kind == hosted_page_kind && needs_browser_source(shot.source_type);
}

// `sound_kind` is both input and output. The caller's microphone kind stays as it was unless a
// page was opened and the shot then has a `mic_device`; that test comes after the page is opened,
// on the same shot object the opening was given.
asio::awaitable<bool> open_page_of(ObsHandle& obs, const ClientRef& client, const UiEventSender& events, ObsShot& shot,
                                   const std::string& kind, std::optional<std::string>& sound_kind) {
    if (!opens_hosted_page(shot, kind)) co_return true;
    auto refusal = co_await open_hosted_page(obs, shot, client);
    if (!refusal) {
        if (shot.mic_device) sound_kind = hosted_sound_kind;
        co_return true;
    }
    events.send(page_refused_status(shot, *refusal));
    events.send(ui_event::ShotRefused{shot.id, *refusal});
    co_return false;
}

// The client, ledger, shot and name set are taken by reference and used across suspensions, so the
// caller has to keep them alive until this finishes, as `create_shot` does by awaiting it inside
// its job.
asio::awaitable<void> run_shot_build(obsws::Client& client, UiEventSender events, ShotLedger& ledger,
                                     const ObsShot& shot, std::optional<ItemId> existing_item_a, std::string kind,
                                     CanvasSize canvas, std::optional<std::string> mic_kind,
                                     const InputNames& existing) {
    // (g++ 12 mishandles co_await inside a conditional expression: two statements.)
    obsws::Reply<ShotItems> built;
    // A lower third is built without `existing_item_a` and `mic_kind`; those two matter only to
    // the other branch.
    if (shot.source_type == show::SourceType::LowerThird)
        built = co_await build_lower_third(kind, canvas, client, existing, shot);
    else
        built = co_await apply_shot_settings(existing_item_a, client, existing, shot, kind, canvas, mic_kind);
    // A refused build may have stopped partway, so the ledger entry is dropped rather than left
    // describing an earlier state.
    if (!built) {
        note_build(ledger, client, shot, false);
        report_refused_build(events, shot, kind, built.error());
        co_return;
    }
    // Warnings don't make the build fail but do make it not whole: with one warning the shot is
    // still reported as created, yet its ledger entry is forgotten, so the next edit has no record
    // to compare with.
    note_build(ledger, client, shot, built->warnings.empty());
    report_built(events, shot, *built);
    if (opens_hosted_page(shot, kind)) co_await key_hosted_page(client, shot.input_name);
    co_await client.call_vendor("korvane", "rescan_now");  // the outcome is not looked at
}

void report_refused_build(const UiEventSender& events, const ObsShot& shot, const std::string& kind,
                          const obsws::Error& error) {
    auto reason = refusal_reason(kind, error);
    // The reason is read here before it is moved into the event below; swapping the two would
    // build the line from a moved-from string.
    if (reason != no_browser_source_refusal) events.send(ui_event::Error{"create shot '" + shot.said_name() + "': " + reason});
    events.send(ui_event::ShotRefused{shot.id, std::move(reason)});
}

// The warnings travel twice, inside `ShotCreated` and as lines of their own: a build with two
// warnings sends three events, the creation first.
void report_built(const UiEventSender& events, const ObsShot& shot, const ShotItems& built) {
    events.send(ui_event::ShotCreated{shot.id, built.item_a, built.item_b, built.second_item_a, built.second_item_b,
                                      built.warnings});
    for (const auto& warning : built.warnings) events.send(ui_event::Error{"shot '" + shot.said_name() + "': " + warning});
}

void note_build(ShotLedger& ledger, const obsws::Client& client, const ObsShot& shot, bool whole) {
    // A shot that shares its input is not recorded even when it was built whole. The record is
    // tied to the client's serial, so it counts for this connection only.
    if (whole && !shot.shares_input)
        ledger.record(client.serial(), shot);
    else
        ledger.forget(shot.id);
}

void create_shot(ObsHandle& obs, ObsShot shot, std::optional<ItemId> existing_item_a) {
    auto events = obs.events();
    auto client = obs.client();
    if (!client) {
        events.send(ui_event::Error{not_connected_text});
        return;
    }
    auto canvas = obs.canvas_size();
    // Kinds and canvas size are read now, not when the job starts, so the job works with the
    // values of the moment of the request even if it waits behind others.
    auto kinds = obs.input_kinds();
    auto kind = creation_kind(shot, kinds, events);
    if (!kind) return;
    auto mic_kind = audio_input_kind(kinds);
    // The captures live in the lambda object, not in the coroutine's frame, so the queued job has
    // to stay alive while it runs. It is `mutable` because `open_page_of` takes the shot and
    // `mic_kind` by non-const reference.
    obs.queue_scene_job({[&obs, client, events, ledger = obs.shot_ledger(), shot = std::move(shot), existing_item_a,
                          kind = *kind, canvas, mic_kind]() mutable -> asio::awaitable<void> {
                             auto started = Clock::now();
                             // False means the refusal has already been reported, so the job ends
                             // without a word or a timing.
                             if (!co_await open_page_of(obs, client, events, shot, kind, mic_kind)) co_return;
                             // Asked inside the job rather than before queueing, so that inputs
                             // made or removed by jobs ahead in the queue are taken into account.
                             auto existing = co_await existing_input_names(*client);
                             co_await run_shot_build(*client, events, *ledger, shot, existing_item_a, kind, canvas,
                                                     mic_kind, existing);
                             report_time(events, "create_shot", shot, started);
                         },
                         obs.options().long_scene_job_limit});
}

void create_shot_input(ObsHandle& obs, ObsShot shot) {
    auto events = obs.events();
    auto client = obs.client();
    if (!client) {
        events.send(ui_event::Error{not_connected_text});
        return;
    }
    auto kind = input_kind_for_source(shot.source_type, obs.input_kinds(), show::AudioCaptureMode::File,
                                      shot.capture_mode, shot.image_mode);
    if (!kind) {
        events.send(ui_event::Error{"This OBS doesn't offer a Screen Capture input kind."});
        return;
    }
    // Only the name, kind and id are captured, as the rest of the shot isn't needed once the kind
    // is known.
    obs.queue_scene_job({[client, events, name = shot.input_name, kind = *kind, id = shot.id]() -> asio::awaitable<void> {
                             json data = {{"sceneName", std::string(scene_a)},
                                          {"inputName", name},
                                          {"inputKind", kind},
                                          {"sceneItemEnabled", false}};
                             auto reply = co_await client->call("CreateInput", std::move(data));
                             if (!reply) {
                                 events.send(ui_event::Error{"choose screen/window: " + reply.error().text()});
                                 co_return;
                             }
                             auto item = reply->value("sceneItemId", json());
                             // A reply without a whole-number id is sent on as item 0:
                             // `{"sceneItemId": 12}` gives 12, while `{}` or a null id gives 0.
                             // The event goes out before the dialog is opened.
                             events.send(ui_event::DraftInputCreated{id, item.is_number_integer() ? item.get<ItemId>() : 0});
                             private_obs::open_obs_app();
                             // Without InputSettingsChanged the window picked in OBS's dialog is polled for.
                             const bool poll = !sends_input_settings_changed(client->info().obs_websocket_version);
                             // No co_await inside ?: (GCC 12 mishandles its temporaries).
                             std::optional<json> start;
                             // The starting target is read before the dialog opens; read
                             // afterwards, a quickly picked window could be taken for the starting
                             // value and the change missed.
                             if (poll) start = co_await capture_target_of(*client, name);
                             json dialog = {{"inputName", name}};
                             // The reply isn't looked at. The poll that may follow is spawned
                             // detached, so this job ends without waiting for the operator to
                             // choose, and later scene jobs aren't held up by the open dialog.
                             co_await client->call("OpenInputPropertiesDialog", std::move(dialog));
                             if (poll)
                                 asio::co_spawn(co_await asio::this_coro::executor,
                                                poll_capture_target(client, events, name, std::move(start)), asio::detached);
                         },
                         obs.options().long_scene_job_limit});
}

asio::awaitable<obsws::Reply<void>> remove_input_with_items(obsws::Client& client, std::string input,
                                                            std::optional<ItemId> item_a, std::optional<ItemId> item_b) {
    // The flag in each reference is the side: false for scene A, true for scene B. With `item_a` 7
    // and no `item_b` the list is just {false, 7}; with neither it is empty and only the input is
    // left to remove.
    std::vector<ItemRef> items;
    if (item_a) items.push_back({false, *item_a});
    if (item_b) items.push_back({true, *item_b});
    co_return co_await remove_listed_items_and_input(client, std::move(input), std::move(items));
}

void remove_shot(ObsHandle& obs, std::string input, std::optional<ItemId> item_a, std::optional<ItemId> item_b,
                 std::optional<SecondInput> second) {
    // Done before the connection is checked, so the ledger forgets the shot even when nothing can
    // be sent to OBS.
    obs.shot_ledger()->forget_input(input);
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[&obs, client, events = obs.events(), input = std::move(input), item_a, item_b,
                          second = std::move(second)]() -> asio::awaitable<void> {
                             auto started = Clock::now();
                             // A failure here is reported but stops nothing: the hosted page is
                             // still closed and the second input is still tried, with an error
                             // line of its own.
                             auto gone = co_await remove_input_with_items(*client, input, item_a, item_b);
                             if (!gone) events.send(ui_event::Error{"remove shot: " + gone.error().text()});
                             co_await close_hosted_page(obs, input);
                             if (second) {
                                 auto bg = co_await remove_input_with_items(*client, second->name, second->item_a,
                                                                            second->item_b);
                                 if (!bg) events.send(ui_event::Error{"remove shot (background): " + bg.error().text()});
                             }
                             report_time(events, "remove_shot", input, started);
                         },
                         obs.options().scene_job_limit});
}

// The removals of one job: they join it until it starts and takes them.
struct ShotRemovals::Batch {
    struct Removal {
        std::string input;
        std::optional<ItemId> item_a;
        std::optional<ItemId> item_b;
        std::optional<SecondInput> second;
    };
    // Compared with the handle's current client, so a removal asked after a reconnect doesn't join
    // a job bound to the old connection.
    ClientRef client;
    // Guards `started` and `removals`, which the asking side and the job both touch. `client` and
    // `run_open` are set before the job is queued and not reassigned afterwards, so they are read
    // without it.
    std::mutex lock;
    bool started = false;
    std::vector<Removal> removals;
    std::shared_ptr<std::atomic<bool>> run_open;  // the removals' run is still being asked
};

namespace {

// A show cleared goes in one job, so that all its items leave before its inputs.
constexpr std::size_t removals_per_job = 10'000;
// How long a job waits for the run of removals it serves to be asked (a frame's work at most).
constexpr std::chrono::seconds run_wait{2};
// Far below obs-websocket's longest message.
constexpr std::size_t requests_per_batch = 200;

// The shots' items, scene by scene, then their inputs (a shot's own, then its second input), in
// request batches that each renew the job's hold on OBS's saves; then the shots' hosted pages
// closed. An input already gone counts as removed. Each input removed while other items are
// still in the scenes costs OBS's interface a pass over them: a thousand shots removed one
// after another (or a hundred at a time) take five times as long as their items first.
asio::awaitable<void> remove_together(ObsHandle& obs, obsws::Client& client, const UiEventSender& events,
                                      const std::vector<ShotRemovals::Batch::Removal>& removals) {
    auto started = Clock::now();
    std::vector<obsws::BatchRequest> requests;
    // The side is the outer loop, so one scene is emptied before the other. Two shots with items
    // (1, 2) and (3, 4) give 1, 3 from side A, then 2, 4 from side B, and only then the inputs.
    for (const bool side_b : {false, true})
        for (const auto& removal : removals) {
            auto remove_item = [&](std::optional<ItemId> item_a, std::optional<ItemId> item_b) {
                // A shot with no item on this side adds no request, so positions in `requests`
                // can't be worked out from the shot's number.
                if (auto item = side_b ? item_b : item_a)
                    requests.push_back({"RemoveSceneItem", {{"sceneName", show_scene(side_b)}, {"sceneItemId", *item}}});
            };
            remove_item(removal.item_a, removal.item_b);
            if (const auto& second = removal.second) remove_item(second->item_a, second->item_b);
        }
    std::vector<std::pair<std::size_t, const char*>> inputs;  // each RemoveInput and its error line's start
    auto remove_input = [&](const std::string& input, const char* label) {
        // The index is taken before the push, so it is the position of the request added next:
        // after four item removals the first input is noted at 4.
        inputs.emplace_back(requests.size(), label);
        requests.push_back({"RemoveInput", {{"inputName", input}}});
    };
    for (const auto& removal : removals) {
        remove_input(removal.input, "remove shot: ");
        if (const auto& second = removal.second) remove_input(second->name, "remove shot (background): ");
    }

    // Each RemoveInput's failure, as its error line ends.
    std::vector<std::optional<std::string>> failures(requests.size());
    // With 450 requests the slices are 0–200, 200–400 and 400–450. The hold is put in front of
    // each, so a message carries at most 201 requests.
    for (std::size_t from = 0; from < requests.size(); from += requests_per_batch) {
        const std::size_t to = std::min(requests.size(), from + requests_per_batch);
        std::vector<obsws::BatchRequest> batch{SaveHoldTurn::hold_request()};
        batch.insert(batch.end(), requests.begin() + static_cast<std::ptrdiff_t>(from),
                     requests.begin() + static_cast<std::ptrdiff_t>(to));
        auto answered = co_await client.call_batch(std::move(batch));
        if (!answered) {
            // The rest would meet the same; what stays in OBS is tidied at the next connection.
            events.send(ui_event::Error{"remove shot: " + answered.error().text()});
            // Requests not sent keep an empty failure, so a lost batch gives this one line and not
            // one for each shot left over. Input failures from earlier batches are still reported
            // below.
            break;
        }
        for (std::size_t at = from; at < to; ++at) {
            // For the slice starting at 200, request 203 has its answer at index 4, because index
            // 0 answers the hold. A reply list too short to reach that index counts as a failure.
            const std::size_t in_batch = at - from + 1;  // after the hold
            if (in_batch >= answered->size())
                failures[at] = "no result in the batch's reply";
            else if (const auto& reply = (*answered)[in_batch].reply;
                     !reply && !reply.error().is_status(obsws::status::resource_not_found))
                failures[at] = reply.error().text();
        }
    }
    // Failed item removals are noted in `failures` too, but only the positions listed in `inputs`
    // are looked at, so they give no line.
    for (const auto& [at, label] : inputs)
        if (failures[at]) events.send(ui_event::Error{std::string(label) + *failures[at]});
    // Runs after a broken-off batch as well: the pages are closed whatever OBS answered.
    for (const auto& removal : removals) co_await close_hosted_page(obs, removal.input);
    report_time(events, "remove_shots", std::to_string(removals.size()) + " shots", started);
}

}  // namespace

void ShotRemovals::remove_shot(ObsHandle& obs, std::string input, std::optional<ItemId> item_a,
                               std::optional<ItemId> item_b, std::optional<SecondInput> second) {
    // As in the single removal, the ledger forgets the input at once, whether or not there is a
    // connection and long before the job runs.
    obs.shot_ledger()->forget_input(input);
    auto client = obs.client();
    if (!client) return;
    Batch::Removal removal{std::move(input), item_a, item_b, std::move(second)};
    const auto& count = *obs.scene_job_count();
    // The count must still be what it was when the batch's job was queued. If that was job 8 and
    // the count is now 9, joining would let this removal run ahead of job 9, so a new batch is
    // begun.
    if (open_ && open_->client == client && count.queued.load() == queued_at_) {
        std::lock_guard guard(open_->lock);
        // `started` has to be read under the lock: the removal is either appended before the job
        // takes the list, or sees that it was taken and goes into a new batch.
        if (!open_->started && open_->removals.size() < removals_per_job) {
            open_->removals.push_back(std::move(removal));
            return;
        }
    }
    // Lets go of the old batch only on this side; its queued job holds its own pointer and still
    // carries out the removals in it.
    open_.reset();
    auto batch = std::make_shared<Batch>();
    batch->client = client;
    batch->removals.push_back(std::move(removal));
    batch->run_open = run_open_;
    const auto before = count.queued.load();
    // Each shot has remove_shot's limit; the worker's own is that of the fullest job.
    const bool queued = obs.queue_scene_job(
        {[&obs, batch, events = obs.events(), turn = std::make_shared<SaveHoldTurn>(*client)]() -> asio::awaitable<void> {
             // The hold on OBS's saves is taken before the wait, and the batches renew it later.
             co_await turn->hold(*batch->client);
             // Looks every 5 ms whether the run has ended, for about two seconds at most. When the
             // time is up the job goes on with what it has, and removals asked later find it
             // started and queue another.
             for (const auto until = Clock::now() + run_wait; batch->run_open->load() && Clock::now() < until;)
                 co_await sleep_for(std::chrono::milliseconds(5));
             std::vector<Batch::Removal> removals;
             {
                 // The flag is set and the list taken under one lock, so nothing can be appended
                 // to a list already moved away. The block ends before the next suspension, so the
                 // lock isn't held across a `co_await`.
                 std::lock_guard guard(batch->lock);
                 batch->started = true;
                 removals = std::move(batch->removals);
             }
             auto executor = co_await asio::this_coro::executor;
             // The limit grows with the work: three removals get three times the limit of one. It
             // is at most 10,000 limits, one fewer than the queue's own, which leaves room for the
             // wait above and lets this timer run out first.
             asio::steady_timer limit(executor, obs.options().scene_job_limit * static_cast<long>(removals.size()));
             // Both run at once and the first to finish cancels the other. Index 0 means the
             // removals finished, index 1 that the timer did.
             auto outcome = co_await (remove_together(obs, *batch->client, events, removals) ||
                                      limit.async_wait(asio::use_awaitable));
             if (outcome.index() == 1) events.send(ui_event::Error{job_timeout_text});
             // Reached after a timeout as well as after a finished removal, so the hold is given
             // up either way.
             co_await turn->leave(*batch->client);
         },
         obs.options().scene_job_limit * static_cast<long>(removals_per_job + 1)});
    // A job another thread queued meanwhile runs after this one: later removals go after it too.
    if (queued && count.queued.load() == before + 1) {
        // With `before` at 7, a count of 8 means this job is the last one queued and can be
        // joined. A count of 9 means another came in between, so the batch isn't kept and the next
        // removal queues its own job.
        open_ = std::move(batch);
        queued_at_ = before + 1;
    }
}

// The flag is shared with every batch this object makes, so it also holds back one queued earlier
// that hasn't got past its wait.
void ShotRemovals::begin_run() { run_open_->store(true); }

// If this call never came, each job would wait out `run_wait` and then go on; no removal would be
// lost.
void ShotRemovals::end_run() { run_open_->store(false); }

// Unlike `remove_shot`, this leaves the ledger as it is and closes no hosted page.
void remove_shot_inputs(ObsHandle& obs, SecondInput microphone) {
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[client, events = obs.events(), mic = std::move(microphone)]() -> asio::awaitable<void> {
                             auto gone = co_await remove_input_with_items(*client, mic.name, mic.item_a, mic.item_b);
                             if (!gone) events.send(ui_event::Error{"remove paired microphone: " + gone.error().text()});
                         },
                         obs.options().scene_job_limit});
}

void remove_shared_input(ObsHandle& obs, std::string input, std::optional<SecondInput> second) {
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[&obs, client, input = std::move(input), second = std::move(second)]() -> asio::awaitable<void> {
                             // No item ids are passed in, so each scene is searched by source
                             // name, and an input placed twice in one scene loses both items.
                             for (auto scene : {required_scene, scene_a, scene_b}) {
                                 json data = {{"sceneName", std::string(scene)}};
                                 auto list = co_await client->call("GetSceneItemList", std::move(data));
                                 // A scene that can't be listed is skipped; the other scenes and
                                 // the input itself are still tried.
                                 if (!list) continue;
                                 for (const auto& item : list->value("sceneItems", json::array())) {
                                     // The object test comes first because `value()` throws on
                                     // anything else. A missing name reads as null, which equals
                                     // no string.
                                     if (!item.is_object() || item.value("sourceName", json()) != input) continue;
                                     json removal = {{"sceneName", std::string(scene)},
                                                     {"sceneItemId", item.value("sceneItemId", json())}};
                                     co_await client->call("RemoveSceneItem", std::move(removal));
                                 }
                             }
                             json data = {{"inputName", input}};
                             // Neither this reply nor those of the item removals are looked at, so
                             // a failure is silent.
                             co_await client->call("RemoveInput", std::move(data));
                             co_await close_hosted_page(obs, input);
                             if (second)
                                 co_await remove_input_with_items(*client, second->name, second->item_a, second->item_b);
                         },
                         obs.options().scene_job_limit});
}

namespace {

// Queues the look; a guest's refit also reports whether it was placed or dropped by a TAKE.
void queue_look(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides, std::optional<show::Placement> placement,
                bool refresh_filters, bool report_fit) {
    auto client = obs.client();
    if (!client) return;
    // Changes only this function's copy of the shot, the one the job places; the caller's shot
    // keeps its own placement.
    if (placement) shot.placement = *placement;
    // The items are placed apart from the shot's updates (and masks refreshed): its next edit
    // places them again (sends everything). Said when queued and again once placed, since an
    // update may run in between.
    auto ledger = obs.shot_ledger();
    // Holds copies of the ledger pointer and the id, so it still works inside the job, after the
    // shot itself has been moved. With `refresh_filters` the whole entry goes, otherwise only its
    // look is marked unknown.
    auto note_look = [ledger, id = shot.id, refresh_filters] {
        if (refresh_filters)
            ledger->forget(id);
        else
            ledger->look_unknown(id);
    };
    note_look();
    // The stamp is taken at queueing time and checked when the job starts, which is how a TAKE in
    // between is noticed.
    obs.queue_scene_job({[client, events = obs.events(), stamp = obs.stamp_program_side(), canvas = obs.canvas_size(),
                          shot = std::move(shot), sides = std::move(sides), refresh_filters, report_fit,
                          note_look]() -> asio::awaitable<void> {
                             if (stamp.dropped(events)) {
                                 if (report_fit) events.send(ui_event::GuestFitDropped{shot.id});
                                 co_return;
                             }
                             auto placed = co_await apply_look(sides, canvas, *client, shot, refresh_filters);
                             // Comes before the result is checked, so a placement that failed,
                             // perhaps halfway, also leaves the look unknown.
                             note_look();
                             if (!placed)
                                 events.send(ui_event::Error{"place shot '" + shot.said_name() + "': " + placed.error().text()});
                             else if (report_fit)
                                 events.send(ui_event::GuestFitApplied{shot.id});
                         },
                         obs.options().scene_job_limit});
}

}  // namespace

void apply_shot_look(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides,
                     std::optional<show::Placement> placement, bool refresh_filters) {
    queue_look(obs, std::move(shot), std::move(sides), std::move(placement), refresh_filters, false);
}

// Passing false for the filters keeps the ledger entry and its source size; only the look becomes
// unknown.
void place_guest_shot(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides,
                      std::optional<show::Placement> placement) {
    queue_look(obs, std::move(shot), std::move(sides), std::move(placement), false, true);
}

}  // namespace obs
