#include "obs/shots/shot_updates.h"

#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"
#include "obs/shots/perf_report.h"
#include "obs/shots/settings_push.h"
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
    std::string label = "rename shot '" + shot.name + "'";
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

}  // namespace

asio::awaitable<void> run_shot_update(std::shared_ptr<obsws::Client> client, UiEventSender events, ObsShot shot,
                                      std::string kind, std::vector<std::uint8_t> sides, CanvasSize canvas) {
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
    if (pushed)
        events.send(ui_event::ShotUpdated{static_cast<std::uint8_t>(*pushed), shot.id});
    else
        events.send(ui_event::Error{"update shot '" + shot.name + "': " + pushed.error().text()});
    report_time(events, "update_shot", shot.name, started);
}

void update_shot_sources(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides) {
    auto events = obs.events();
    auto client = obs.client();
    if (!client) {
        events.send(ui_event::Error{not_connected_text});
        return;
    }
    auto kind = input_kind_for_shot(shot, obs.input_kinds()).value_or("");
    obs.runtime().spawn("update_shot_sources", [client, events, shot = std::move(shot), kind = std::move(kind),
                                      sides = std::move(sides), canvas = obs.canvas_size()]() {
        return run_shot_update(client, events, shot, kind, sides, canvas);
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
