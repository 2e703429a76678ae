#include "obs/shots/shot_updates.h"

#include "obs/browser_pages.h"
#include "obs/hosted_pages.h"
#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obs/shots/edit_push.h"
#include "obs/shots/edit_scope.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"
#include "obs/shots/perf_report.h"
#include "obs/shots/settings_push.h"
#include "obs/shots/shot_ledger.h"
#include "obs/shots/sound.h"
#include "obsws/client.h"

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Renames the input named `current` to `wanted` when they differ, then `current` names it; a
// refused rename reports "{label}: {error}" and keeps the old name. True when a rename was due.
asio::awaitable<bool> rename_to(obsws::Client& client, const UiEventSender& events, std::string& current,
                                std::string wanted, std::string label) {
    if (wanted == current) co_return false;
    json data = {{"inputName", current}, {"newInputName", wanted}};
    auto reply = co_await client.call("SetInputName", std::move(data));
    if (reply)
        current = std::move(wanted);
    else
        events.send(ui_event::Error{label + ": " + reply.error().text()});
    co_return true;
}

// Gives the shot's inputs the names its id and current name call for.
asio::awaitable<void> rename_if_needed(obsws::Client& client, const UiEventSender& events, ObsShot& shot) {
    if (shot.shares_input) co_return;  // a shared input keeps the name it has
    std::string label = "rename shot '" + shot.said_name() + "'";
    bool renamed = co_await rename_to(client, events, shot.input_name, shot_input_name(shot.id, shot.name), label);
    bool has_background = shot.second_item_a || shot.second_item_b;
    if (has_background) {
        std::string bg_label = label + " background";
        bool bg_renamed = co_await rename_to(client, events, shot.second_input_name,
                                             shot_background_input_name(shot.id, shot.name), bg_label);
        renamed = renamed || bg_renamed;
    }
    if (renamed) {
        std::optional<std::string> background;
        if (has_background) background = shot.second_input_name;
        events.send(ui_event::ShotRenamed{shot.id, shot.input_name, background});
    }
}

bool asks_both_sides(const std::vector<std::uint8_t>& sides) {
    bool a = false, b = false;
    for (auto side : sides) (side == 0 ? a : b) = true;
    return a && b;
}

// A file's picture keeps its size while the shot keeps the file; a device's or a screen's may
// change under it.
bool keeps_its_size(const ObsShot& shot) {
    using show::SourceType;
    return shot.source_type == SourceType::Video || shot.source_type == SourceType::Image ||
           shot.source_type == SourceType::SlideShow;
}

// A page run by the page host goes to the shot's address before its update, and loads again at
// a whole push as a browser source does; the shot then carries the page's window as OBS's
// capture is to hold it. A page that needed a display of its own again is pushed whole. False
// (said) when the page can't show the address: its page is gone from the capture then.
asio::awaitable<bool> bring_page_up_to_date(ObsHandle& obs, const ClientRef& client, const UiEventSender& events,
                                            ObsShot& shot, std::optional<ShotLedger::Sent>& sent) {
    if (sent) {
        shot.capture_window = sent->shot.capture_window;
        shot.mic_device = sent->shot.mic_device;
    }
    const bool reload = !sent || edit_scope(sent->shot, shot).everything;
    const auto before = shot.capture_window;
    auto refusal = co_await open_hosted_page(obs, shot, client, reload);
    if (refusal) {
        events.send(page_refused_status(shot, *refusal));
        // OBS's screen capture keeps the last picture of a display that went: settings given
        // again make it let go of it (its display is not there to connect to).
        json again = {{"inputName", shot.input_name}, {"inputSettings", json::object()}, {"overlay", true}};
        co_await client->call("SetInputSettings", std::move(again));
        co_return false;
    }
    if (shot.capture_window != before) {
        sent.reset();
        // A page started anew may play into another sink than its sound input captures.
        if (shot.mic_device && (shot.second_item_a || shot.second_item_b)) {
            json sound = {{"inputName", shot.second_input_name},
                          {"inputSettings", {{"device_id", *shot.mic_device}}},
                          {"overlay", true}};
            co_await client->call("SetInputSettings", std::move(sound));
        }
    }
    co_await key_hosted_page(*client, shot.input_name);
    co_return true;
}

// One update in the shot's turn: only what changed when OBS holds the rest of the shot already,
// else the whole push. What OBS then holds is recorded for the next edit.
asio::awaitable<void> run_one_update(ObsHandle& obs, std::shared_ptr<obsws::Client> client, UiEventSender events,
                                     std::shared_ptr<ShotLedger> ledger, ShotUpdate update) {
    auto& shot = update.shot;
    // OBS keeps the words it has.
    if (auto refusal = words_refusal(shot)) {
        events.send(ui_event::Status{words_not_sent_text(shot, *refusal)});
        co_return;
    }
    const bool whole_shot = asks_both_sides(update.sides) && !shot.shares_input;
    auto sent = whole_shot ? ledger->sent(client->serial(), shot.id) : std::nullopt;
    if (update.kind == hosted_page_kind && needs_browser_source(shot.source_type)) {
        // Renamed first, its page with it: the page is opened under its input's name, and one
        // opened under the new name would run beside the old one, captured by nothing.
        const auto named = shot.input_name;
        co_await rename_if_needed(*client, events, shot);
        co_await rename_hosted_page(obs, named, shot);
        // (g++ 12 mishandles co_await inside a condition: a statement of its own.)
        const bool shown = co_await bring_page_up_to_date(obs, client, events, shot, sent);
        if (!shown) {
            ledger->forget(shot.id);
            co_return;
        }
    }
    auto scope = sent ? edit_scope(sent->shot, shot) : EditScope{true, true, true};
    if (scope.everything) {
        ledger->forget(shot.id);  // OBS holds what the push leaves, whatever it held before
        auto held = co_await run_shot_update(client, events, shot, update.kind, update.sides, update.canvas);
        if (held && whole_shot)
            ledger->record(client->serial(), *held);
        else
            ledger->forget(shot.id);
        co_return;
    }
    auto started = Clock::now();
    EditPush push{scope, !sent->look_known, std::nullopt};
    if (keeps_its_size(shot)) push.source_size = ledger->source_size(client->serial(), shot.id);
    auto pushed = co_await push_shot_edit(*client, shot, sent->shot, push, update.kind, update.canvas);
    if (pushed) {
        ledger->record(client->serial(), shot);
        if (push.source_size && keeps_its_size(shot))
            ledger->note_source_size(client->serial(), shot.id, *push.source_size);
        events.send(ui_event::ShotUpdated{static_cast<std::uint8_t>(LoopingCheck::NotMedia), shot.id});
    } else {
        ledger->forget(shot.id);
        events.send(ui_event::Error{"update shot '" + shot.said_name() + "': " + pushed.error().text()});
    }
    report_time(events, "update_shot", shot, started);
}

// Gives the shot's turn back when its task ends early (an exception, the runtime stopped), so
// the shot's later updates are not held for ever; what waited is dropped then.
struct TurnGuard {
    std::shared_ptr<ShotLedger> ledger;
    ShotId id;
    bool given_back = false;
    ~TurnGuard() {
        if (!given_back) ledger->release(id);
    }
};

// Runs the shot's updates while it holds the turn: the one given, then each that waited
// meanwhile, over the connection there is when it starts.
asio::awaitable<void> run_shot_updates(ObsHandle& obs, std::shared_ptr<obsws::Client> client, Shared<ClientRef> slot,
                                       UiEventSender events, std::shared_ptr<ShotLedger> ledger, ShotUpdate update) {
    TurnGuard turn{ledger, update.shot.id};
    for (;;) {
        if (client)
            co_await run_one_update(obs, client, events, ledger, std::move(update));
        else
            events.send(ui_event::Error{not_connected_text});
        auto next = ledger->next(turn.id);
        if (!next) break;
        update = std::move(*next);
        client = slot->get();
    }
    turn.given_back = true;
}

}  // namespace

asio::awaitable<std::optional<ObsShot>> run_shot_update(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                                        ObsShot shot, std::string kind, std::vector<std::uint8_t> sides,
                                                        CanvasSize canvas) {
    auto started = Clock::now();
    co_await rename_if_needed(*client, events, shot);

    // An input that was not playing before the update must not be playing after it (the push
    // puts a media input back at its in-point, which starts it).
    bool stop_after = false;
    if (plays_media_file(shot)) {
        json data = {{"inputName", shot.input_name}};
        auto status = co_await client->call("GetMediaInputStatus", std::move(data));
        if (status) stop_after = status->value("mediaState", json()) != "OBS_MEDIA_STATE_PLAYING";
    }

    obsws::Reply<LoopingCheck> pushed;
    if (shot.source_type == show::SourceType::LowerThird)
        pushed = co_await update_text_shot(*client, shot, kind, sides, canvas);
    else
        pushed = co_await update_shot_settings(*client, shot, sides, canvas, kind);

    if (stop_after) {
        json data = {{"inputName", shot.input_name}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_STOP"}};
        co_await client->call("TriggerMediaInputAction", std::move(data));
    }
    std::optional<ObsShot> held;
    if (pushed) {
        events.send(ui_event::ShotUpdated{static_cast<std::uint8_t>(*pushed), shot.id});
        held = shot;
    } else {
        events.send(ui_event::Error{"update shot '" + shot.said_name() + "': " + pushed.error().text()});
    }
    report_time(events, "update_shot", shot, started);
    co_return held;
}

void update_shot_sources(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides) {
    auto events = obs.events();
    auto client = obs.client();
    if (!client) {
        events.send(ui_event::Error{not_connected_text});
        return;
    }
    const auto kinds = obs.input_kinds();
    auto kind = shown_by_page_host(shot, kinds) ? std::string(hosted_page_kind)
                                                : input_kind_for_shot(shot, kinds).value_or("");
    auto ledger = obs.shot_ledger();
    auto turn = ledger->take_turn({std::move(shot), std::move(kind), std::move(sides), obs.canvas_size()});
    if (!turn) return;  // it runs after the shot's update that runs now
    obs.runtime().spawn("update_shot_sources", [&obs, client, slot = obs.client_slot(), events, ledger,
                                                 update = std::move(*turn)]() {
        return run_shot_updates(obs, client, slot, events, ledger, update);
    });
}

void update_shot_sources_both(ObsHandle& obs, ObsShot shot) { update_shot_sources(obs, std::move(shot), {0, 1}); }

void set_shot_level(ObsHandle& obs, std::string input, std::optional<float> trim_db) {
    auto client = obs.client();
    if (!client) return;
    obs.runtime().spawn("set_shot_level", [client, events = obs.events(), input = std::move(input), trim_db]() {
        return shot_level_task(input, trim_db, client, events);
    });
}

}  // namespace obs
