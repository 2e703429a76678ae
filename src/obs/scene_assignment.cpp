#include "obs/scene_assignment.h"

#include "obs/json_fields.h"
#include "obs/companion_vendor.h"
#include "private_obs/scene_names.h"
#include "obs/session_setup.h"
#include "obs/connection_cells.h"
#include "obs/wake_signal.h"
#include "obs/scene_job.h"
#include "obsws/client.h"

#include <boost/asio/this_coro.hpp>
#include <fmt/format.h>

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

// Whether OBS's transition is under way: its cursor strictly between 0 and 1, the only time OBS
// refuses a new one. A transition OBS won't report on counts as at rest.
asio::awaitable<bool> transition_running(obsws::Client& client) {
    auto cursor = co_await client.call("GetCurrentSceneTransitionCursor");
    if (!cursor) co_return false;
    const auto at = cursor->find("transitionCursor");
    if (at == cursor->end() || !at->is_number()) co_return false;
    const double t = at->get<double>();
    co_return t > 0.0 && t < 1.0;
}

}  // namespace

asio::awaitable<void> wait_for_transition_end(obsws::Client& client, std::chrono::milliseconds limit) {
    const auto give_up_at = std::chrono::steady_clock::now() + limit;
    while (co_await transition_running(client) && std::chrono::steady_clock::now() < give_up_at)
        co_await sleep_for(std::chrono::milliseconds(30));
}

namespace {

asio::awaitable<obsws::Reply<json>> ask_plugin_for_scenes(obsws::Client& client) {
    std::string vendor(plugin_vendor);
    co_return co_await client.call_vendor(vendor, "get_current_scenes");
}

CurrentScenes scenes_of(const json& plugin_reply) {
    return {text_field(plugin_reply, "program"), text_field(plugin_reply, "preview")};
}

}  // namespace

asio::awaitable<std::optional<CurrentScenes>> current_scenes(obsws::Client& client) {
    auto reply = co_await ask_plugin_for_scenes(client);
    if (!reply || !reply_ok(*reply)) co_return std::nullopt;
    co_return scenes_of(*reply);
}

asio::awaitable<obsws::Reply<CurrentScenes>> read_scene_assignment(obsws::Client& client) {
    auto plugin_view = co_await ask_plugin_for_scenes(client);
    if (plugin_view && reply_ok(*plugin_view)) co_return scenes_of(*plugin_view);
    // The plugin is there but couldn't read them: OBS is quitting (its UI thread takes no more
    // work) or its UI thread is stuck. OBS's own scene requests would then read a frontend that
    // is being torn down, and end OBS.
    if (plugin_view)
        co_return obsws::failed(obsws::Error::decode(fmt::format(
            "the Companion Plugin couldn't read the scenes: {}", text_field(*plugin_view, "error").value_or("no reason"))));
    // Without the plugin: never GetCurrentProgramScene, which obs-websocket 5.1 answers by ending
    // an OBS that has no program scene. The scene list says null instead.
    auto list = co_await client.call("GetSceneList");
    if (!list) co_return obsws::failed(list.error());
    auto program_name = text_field(*list, "currentProgramSceneName");
    if (!program_name) co_return obsws::failed(obsws::Error::decode("OBS has no program scene"));
    co_return CurrentScenes{std::move(program_name), text_field(*list, "currentPreviewSceneName")};
}

asio::awaitable<obsws::Reply<bool>> converge_scene_assignment(obsws::Client& client, std::string want_program,
                                                              std::string want_preview, SceneTiming timing) {
    auto first = co_await read_scene_assignment(client);
    if (!first) co_return obsws::failed(first.error());
    if (first->program != want_program) {
        co_await wait_for_transition_end(client);
        json data = {{"sceneName", want_program}};
        auto set = co_await client.call("SetCurrentProgramScene", std::move(data));
        if (!set) co_return obsws::failed(set.error());
    }
    for (int attempt = 1; attempt <= timing.attempts; ++attempt) {
        json data = {{"sceneName", want_preview}};
        auto set = co_await client.call("SetCurrentPreviewScene", std::move(data));
        if (!set) co_return obsws::failed(set.error());
        auto read = co_await read_scene_assignment(client);
        if (!read) co_return obsws::failed(read.error());
        if (read->preview == want_preview) {
            co_await sleep_for(timing.confirm_wait);
            auto again = co_await read_scene_assignment(client);
            if (!again) co_return obsws::failed(again.error());
            if (again->preview == want_preview) co_return true;
        }
        if (attempt < timing.attempts) co_await sleep_for(timing.retry_wait);
    }
    co_return false;
}

asio::awaitable<obsws::Reply<bool>> ensure_scene_assignment(obsws::Client& client, bool program_is_b,
                                                            SceneTiming timing) {
    std::string want_program(show_scene(program_is_b));
    std::string want_preview(show_scene(!program_is_b));
    auto now = co_await read_scene_assignment(client);
    if (!now) co_return obsws::failed(now.error());
    if (now->program == want_program && now->preview == want_preview) co_return true;
    co_return co_await converge_scene_assignment(client, std::move(want_program), std::move(want_preview), timing);
}

AssignmentState classify_assignment(std::string_view program, std::string_view preview, bool program_is_b) {
    auto want_program = show_scene(program_is_b);
    auto want_preview = show_scene(!program_is_b);
    if (program == want_program && preview == want_preview) return AssignmentState::Expected;
    if (program == want_preview && preview == want_program) return AssignmentState::Swapped;
    // Only the Program scene selected twice is harmless; the Preview scene selected twice puts
    // Preview's shots on air.
    if (program == preview && program == want_program) return AssignmentState::SameScene;
    return AssignmentState::Drift;
}

namespace {

// OBS's assignment, read while no scene job runs, no transition is under way and the program
// side stays put. A TAKE is one job: between its cut and the new roles it sets, OBS's scenes read
// as drift against the old ones, and putting that "drift" right would undo the cut on air. Until
// a transition has ended OBS names its new scene on both sides, which is no choice of the operator's.
struct QuietRead {
    bool side_b = false;
    CurrentScenes scenes;
};

asio::awaitable<obsws::Reply<std::optional<QuietRead>>> read_when_quiet(obsws::Client& client,
                                                                       const SceneJobCount& jobs,
                                                                       const Shared<bool>& program_is_b) {
    if (!jobs.idle()) co_return std::optional<QuietRead>{};
    const auto queued = jobs.queued.load();
    const bool side_b = program_is_b->get();
    auto read = co_await read_scene_assignment(client);
    if (!read) co_return obsws::failed(read.error());
    if (co_await transition_running(client)) co_return std::optional<QuietRead>{};
    if (jobs.queued.load() != queued || !jobs.idle() || program_is_b->get() != side_b)
        co_return std::optional<QuietRead>{};
    co_return std::optional<QuietRead>{QuietRead{side_b, std::move(*read)}};
}

// The watch's correction of a drift it read twice. In the queue, a job ahead of it (a TAKE) may
// have moved the program side or set the scenes right meanwhile: it reads them again first and
// puts back only a drift that is still there. `end_of_job` is let go when it ends.
asio::awaitable<void> correct_drift(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                    Shared<bool> program_is_b, bool side_b, SceneTiming timing,
                                    std::shared_ptr<void> end_of_job) {
    if (program_is_b->get() != side_b) co_return;
    auto now = co_await read_scene_assignment(*client);
    if (!now) co_return;
    if (classify_assignment(now->program.value_or(""), now->preview.value_or(""), side_b) != AssignmentState::Drift)
        co_return;
    std::string want_program(show_scene(side_b));
    std::string want_preview(show_scene(!side_b));
    auto converged = co_await converge_scene_assignment(*client, want_program, want_preview, timing);
    if (converged && *converged) {
        events.send(ui_event::Status{"Preview/Program scene assignment had drifted — corrected automatically."});
        events.send(ui_event::SceneAssignment{want_program, want_preview, true});
        co_return;
    }
    if (converged) {
        events.send(ui_event::Error{"Preview/Program scene assignment drifted and didn't auto-correct — try Fix Scenes."});
    }
    events.send(ui_event::SceneAssignment{now->program, now->preview, false});
}

}  // namespace

asio::awaitable<void> scene_assignment_watch(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                             std::shared_ptr<WakeSignal> scene_change_signal,
                                             std::shared_ptr<std::atomic<bool>> scene_collection_changed,
                                             Shared<bool> program_is_b, std::shared_ptr<SceneJobCount> scene_jobs,
                                             CorrectionQueue corrections, SceneTiming timing) {
    // A pass that met a scene job at work looks again soon, once the job is done.
    constexpr auto busy_retry = std::chrono::milliseconds(200);
    int failed_reads = 0;
    bool same_scene_noticed = false;
    bool busy = false;
    for (;;) {
        co_await scene_change_signal->wait_for(busy ? std::min(busy_retry, timing.watch_period) : timing.watch_period);
        if (scene_collection_changed->load()) co_return;
        auto quiet = co_await read_when_quiet(*client, *scene_jobs, program_is_b);
        if (!quiet) {
            // (A closed connection answers nothing more: the watch lets go of it at once.)
            if (++failed_reads > 4 || !client->is_open()) co_return;
            continue;
        }
        failed_reads = 0;
        busy = !quiet->has_value();
        if (busy) continue;
        const bool side_b = (*quiet)->side_b;
        const auto& read_program = (*quiet)->scenes.program;
        const auto& read_preview = (*quiet)->scenes.preview;
        std::string program = read_program.value_or("");
        std::string preview = read_preview.value_or("");
        const auto state = classify_assignment(program, preview, side_b);
        if (state != AssignmentState::Expected) {
            // OBS sets the scenes on its own thread after it answers: what it still names a moment
            // after a job's last request may be on its way out. Only a second read that agrees
            // is acted on or told.
            co_await sleep_for(state == AssignmentState::SameScene ? timing.same_scene_confirm_wait : timing.confirm_wait);
            auto again = co_await read_when_quiet(*client, *scene_jobs, program_is_b);
            busy = !again || !again->has_value() || (*again)->side_b != side_b ||
                   (*again)->scenes.program != read_program || (*again)->scenes.preview != read_preview;
            if (busy) continue;
        }
        switch (state) {
            case AssignmentState::Expected:
                events.send(ui_event::SceneAssignment{read_program, read_preview, true});
                break;
            case AssignmentState::Swapped:
                program_is_b->set(program == scene_b);
                events.send(ui_event::Status{"Program/Preview scene assignment updated to match OBS."});
                events.send(ui_event::SceneAssignment{read_program, read_preview, true});
                break;
            case AssignmentState::SameScene:
                if (!same_scene_noticed) {
                    same_scene_noticed = true;
                    events.send(ui_event::Status{fmt::format(
                        "'{}' is selected in OBS's Scenes list, so OBS is showing it as both Program and Preview. "
                        "Korvane's own staging is unaffected — this clears when you stage a shot or hit TAKE.",
                        program)});
                }
                events.send(ui_event::SceneAssignment{read_program, read_preview, false});
                break;
            case AssignmentState::Drift: {
                same_scene_noticed = false;
                if (!corrections.queue) {
                    co_await correct_drift(client, events, program_is_b, side_b, timing, nullptr);
                    break;
                }
                // The job's end, however it ends (cancelled when it ran out of time, or never
                // run when the queue closes), wakes the watch: its end goes with the job's last copy.
                auto ended = std::make_shared<WakeSignal>(co_await asio::this_coro::executor);
                std::shared_ptr<void> end_of_job(nullptr, [ended](void*) { ended->fire(); });
                SceneJob job{[client, events, program_is_b, side_b, timing, end_of_job] {
                                 return correct_drift(client, events, program_is_b, side_b, timing, end_of_job);
                             },
                             corrections.limit};
                end_of_job.reset();
                if (!corrections.queue(std::move(job))) co_return;
                co_await ended->wait();
                break;
            }
        }
    }
}

asio::awaitable<void> run_fix_scenes(std::shared_ptr<obsws::Client> client, UiEventSender events, bool program_is_b,
                                     SceneTiming timing) {
    auto converged = co_await ensure_scene_assignment(*client, program_is_b, timing);
    if (!converged) {
        events.send(ui_event::Error{fmt::format("fix scenes: {}", converged.error().text())});
    } else if (*converged) {
        events.send(ui_event::Status{"Preview/Program scenes fixed."});
    } else {
        events.send(ui_event::Error{"Still couldn't get Preview/Program to converge after a fresh attempt."});
    }
}

asio::awaitable<void> set_transition(std::shared_ptr<obsws::Client> client, UiEventSender events, std::string name) {
    json data = {{"transitionName", name}};
    auto reply = co_await client->call("SetCurrentSceneTransition", std::move(data));
    if (!reply) events.send(ui_event::Error{fmt::format("set transition: {}", reply.error().text())});
}

asio::awaitable<void> set_transition_duration(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                              std::int64_t milliseconds) {
    // The duration travels as whole seconds plus nanoseconds elsewhere; OBS takes milliseconds.
    std::chrono::nanoseconds duration = std::chrono::seconds(milliseconds / 1000) +
                                        std::chrono::nanoseconds((milliseconds % 1000) * 1'000'000);
    json data = {{"transitionDuration", std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()}};
    auto reply = co_await client->call("SetCurrentSceneTransitionDuration", std::move(data));
    if (!reply) events.send(ui_event::Error{fmt::format("set transition duration: {}", reply.error().text())});
}

asio::awaitable<void> tidy_scene_collection(std::shared_ptr<obsws::Client> client, UiEventSender events) {
    auto collections = co_await client->call("GetSceneCollectionList");
    if (!collections || text_field(*collections, "currentSceneCollectionName") != korvane_collection) co_return;
    auto scenes = co_await client->call("GetSceneList");
    if (!scenes) co_return;
    bool has_default = false;
    if (auto list = scenes->find("scenes"); list != scenes->end() && list->is_array()) {
        for (const auto& scene : *list) has_default = has_default || text_field(scene, "sceneName") == "Scene";
    }
    if (!has_default) co_return;
    json items_request = {{"sceneName", "Scene"}};
    auto items = co_await client->call("GetSceneItemList", std::move(items_request));
    if (!items) co_return;
    auto item_list = items->find("sceneItems");
    if (item_list == items->end() || !item_list->is_array() || !item_list->empty()) co_return;
    auto assignment = co_await read_scene_assignment(*client);
    if (!assignment || assignment->program == "Scene" || assignment->preview == "Scene") co_return;
    json remove = {{"sceneName", "Scene"}};
    if (co_await client->call("RemoveScene", std::move(remove))) {
        events.send(ui_event::Log{"Took OBS's empty default \"Scene\" out of Korvane's scene collection."});
    }
}

}  // namespace obs
