// The TAKE as a scene job, and the transition duration queued in order with the scene jobs.
#include "json/writer.h"
#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/scene_assignment.h"
#include "obs/scene_job.h"
#include "obs/scene_plan_requests.h"
#include "obs/scene_timing_report.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <fmt/format.h>

#include <chrono>
#include <expected>
#include <string>
#include <utility>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// How long the caller of a TAKE may spend starting it before handing it to the runtime.
constexpr std::chrono::microseconds take_start_limit{1000};

struct TakeArgs {
    ScenePlan presync;
    ScenePlan after;
    std::optional<std::vector<std::size_t>> rows;
    std::optional<ScenePlan> next_preview;
};

struct CutFailed {
    std::string text;     // the status line
    bool at_cut = false;  // the staging was done; the cut itself failed
};

// What the companion plugin's one-request TAKE came to.
struct FoldedCut {
    bool cut = false;       // staged and cut
    bool assigned = false;  // OBS showed the expected scenes (so the scene check is done)
};

// {"items":[{"sceneItemEnabled":…,"sceneItemId":…},…],"preview":…,"program":…}, written straight:
// it is on the path from the press to the cut.
std::string stage_and_cut_data(const std::string& program, const std::string& preview, const ScenePlan& presync) {
    std::string text;
    text.reserve(48 + program.size() + preview.size() + 44 * (presync.hide.size() + presync.show.size()));
    text += R"({"items":[)";
    bool first = true;
    auto add = [&](ItemId item, bool enabled) {
        if (!std::exchange(first, false)) text += ',';
        text += enabled ? R"({"sceneItemEnabled":true,"sceneItemId":)" : R"({"sceneItemEnabled":false,"sceneItemId":)";
        text += std::to_string(item);
        text += '}';
    };
    for (auto item : presync.hide) add(item, false);
    for (auto item : presync.show) add(item, true);
    text += R"(],"preview":)";
    ::json::append_string(text, preview);
    text += R"(,"program":)";
    ::json::append_string(text, program);
    text += '}';
    return text;
}

// The scene check, the staging and the cut in one request to the companion plugin, so the TAKE
// waits for no reply before its cut. The plugin cuts only while OBS shows `program` on Program and
// every item is there (a Preview moved in OBS it puts back first); otherwise it changes nothing
// and the TAKE takes its own steps. A failure other than a refusal (the connection lost) ends the
// TAKE: the plugin may have cut.
asio::awaitable<obsws::Reply<FoldedCut>> stage_and_cut(obsws::Client& client, const std::string& program,
                                                        const std::string& preview, const ScenePlan& presync) {
    auto reply = co_await client.call_vendor_text(std::string(plugin_vendor), "stage_and_cut",
                                                  stage_and_cut_data(program, preview, presync));
    // An OBS without the plugin (or an older one) refuses it.
    if (!reply) {
        if (reply.error().kind == obsws::Error::Kind::Status) co_return FoldedCut{};
        co_return obsws::failed(reply.error());
    }
    if (!reply_ok(*reply)) co_return FoldedCut{};
    FoldedCut folded;
    folded.cut = bool_field(*reply, "cut").value_or(false);
    folded.assigned = folded.cut || (text_field(*reply, "program") == program && text_field(*reply, "preview") == preview);
    co_return folded;
}

// The cut after the TAKE's own steps: the companion plugin's request with nothing left to stage,
// which on OBS's UI thread puts a Preview moved since the scene check back on the staged scene
// and cuts to it. Without the plugin, or where it won't cut (Program changed meanwhile), OBS's
// own request cuts to what Preview shows.
asio::awaitable<obsws::Reply<void>> cut_to_staged(obsws::Client& client, const std::string& program,
                                                  const std::string& preview) {
    auto folded = co_await stage_and_cut(client, program, preview, ScenePlan{});
    if (!folded) co_return obsws::failed(folded.error());
    if (folded->cut) co_return obsws::Reply<void>{};
    auto transition = co_await client.call("TriggerStudioModeTransition");
    if (!transition) co_return obsws::failed(transition.error());
    co_return obsws::Reply<void>{};
}

// Stages the Preview scene's plan and cuts. With a restack the cut follows the restack's requests
// (`cut_to_staged`). Without one the visibility changes and the cut go to OBS as one batch that
// halts at the first refusal (no cut then), so a TAKE costs one round trip however many items it
// stages.
asio::awaitable<std::expected<void, CutFailed>> presync_and_cut(obsws::Client& client, const std::string& program,
                                                                  const std::string& preview, ScenePlan presync) {
    if (!presync.order.empty()) {
        auto presynced = co_await apply_scene_plan(client, preview, std::move(presync));
        if (!presynced) co_return std::unexpected(CutFailed{fmt::format("take (presync): {}", presynced.error().text())});
        auto cut = co_await cut_to_staged(client, program, preview);
        if (!cut) co_return std::unexpected(CutFailed{fmt::format("take: {}", cut.error().text()), true});
        co_return std::expected<void, CutFailed>{};
    }
    auto requests = visibility_requests(preview, presync);
    const std::size_t staging = requests.size();
    requests.push_back({"TriggerStudioModeTransition"});
    auto results = co_await client.call_batch(std::move(requests), {.halt_on_failure = true});
    if (!results) co_return std::unexpected(CutFailed{fmt::format("take: {}", results.error().text()), true});
    for (std::size_t i = 0; i < results->size(); ++i) {
        const auto& reply = (*results)[i].reply;
        if (reply) continue;
        if (i < staging) co_return std::unexpected(CutFailed{fmt::format("take (presync): {}", reply.error().text())});
        co_return std::unexpected(CutFailed{fmt::format("take: {}", reply.error().text()), true});
    }
    // A batch that halted says so only by its missing results.
    if (results->size() < staging + 1) co_return std::unexpected(CutFailed{"take: OBS did not run the cut", true});
    co_return std::expected<void, CutFailed>{};
}

asio::awaitable<void> run_take(ClientRef client, UiEventSender events, ProgramSideStamp stamp, TakeArgs args) {
    if (stamp.dropped(events)) co_return;
    const bool b = stamp.queued_value;
    const std::string program = show_scene(b);
    const std::string preview = show_scene(!b);
    auto started = std::chrono::steady_clock::now();

    FoldedCut folded;
    if (!args.next_preview && args.presync.order.empty()) {
        auto answer = co_await stage_and_cut(*client, program, preview, args.presync);
        if (!answer) {
            events.send(ui_event::Error{fmt::format("take: {}", answer.error().text())});
            report_if_slow(events, "take", started);
            co_return;
        }
        folded = *answer;
    }
    if (!folded.assigned) {
        auto check = co_await ensure_scene_assignment(*client, b);
        if (!check) {
            events.send(ui_event::Error{fmt::format("take (scene check): {}", check.error().text())});
            co_return;
        }
        if (!*check) {
            events.send(ui_event::Error{assignment_stuck_text});
            co_return;
        }
    }
    if (args.next_preview) {
        auto applied = co_await apply_scene_plan(*client, program, std::move(*args.next_preview));
        if (!applied) {
            events.send(ui_event::Error{fmt::format("take (next preview): {}", applied.error().text())});
            co_return;
        }
    }
    if (!folded.cut) {
        auto cut = co_await presync_and_cut(*client, program, preview, std::move(args.presync));
        if (!cut) {
            events.send(ui_event::Error{cut.error().text});
            if (cut.error().at_cut) report_if_slow(events, "take", started);
            co_return;
        }
    }
    // Jobs queued before this TAKE that have not run yet are now dropped; later ones address
    // the new roles.
    stamp.program_is_b->set(!b);

    json new_preview = {{"sceneName", program}};
    auto set_preview = co_await client->call("SetCurrentPreviewScene", std::move(new_preview));
    if (!set_preview) {
        events.send(ui_event::Error{fmt::format("take: {}", set_preview.error().text())});
        report_if_slow(events, "take", started);
        co_return;
    }
    if (!args.next_preview) {
        auto applied = co_await apply_scene_plan(*client, program, std::move(args.after));
        if (!applied) {
            events.send(ui_event::Error{fmt::format("take: {}", applied.error().text())});
            report_if_slow(events, "take", started);
            co_return;
        }
    }
    events.send(ui_event::TakeDone{std::move(args.rows)});
    report_if_slow(events, "take", started);
}

}  // namespace

void ObsHandle::take(ScenePlan presync, ScenePlan after, std::optional<std::vector<std::size_t>> rows,
                     std::optional<ScenePlan> next_preview) {
    auto client = this->client();
    if (!client) {
        events_.send(ui_event::Error{not_connected_text});
        return;
    }
    auto stamp = stamp_program_side();
    auto args = std::make_shared<TakeArgs>(
        TakeArgs{std::move(presync), std::move(after), std::move(rows), std::move(next_preview)});
    queue_scene_job({[client, events = events_, stamp, args]() -> asio::awaitable<void> {
                         co_await run_take(client, events, stamp, std::move(*args));
                     },
                     options_.scene_job_limit});
    // The cut's request leaves from here when nothing is queued before it: on air every
    // microsecond between the press and the cut shows.
    runtime_->run_ready_here(take_start_limit);
}

void ObsHandle::queue_transition_duration(std::int64_t milliseconds) {
    auto client = this->client();
    if (!client) return;
    queue_scene_job({[client, events = events_, milliseconds]() -> asio::awaitable<void> {
                         co_await obs::set_transition_duration(client, events, milliseconds);
                     },
                     options_.scene_job_limit});
}

}  // namespace obs
