/*
 * Drives a show model against a live OBS from a plain, blocking command. The constructor creates
 * the handle and event channel and builds both ports on that handle; connect then polls the
 * channel for the outcome, desk_for makes the desk, and settle pumps events through it until a
 * round brings nothing new. desk_for has to come before settle, which uses the desk without a
 * check. Status lines and OBS messages are printed on standard output along the way.
 */
#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obsws/client.h"
#include "show_model_obs.h"

#include "app/staging/staging_obs_link.h"
#include "app/staging/staging_desk.h"
#include "obs/connection_task.h"
#include "obs/shots/names.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

class ObsPrintingHooks final : public app::StagingHooks {
public:
    void set_status(const std::string& text, bool error) override {
        std::printf("  status%s: %s\n", error ? " (error)" : "", text.c_str());
    }
};

class PrintingDeskServices final : public app::DeskShowServices {
public:
    void set_status(const std::string& text, bool error) override {
        std::printf("  status%s: %s\n", error ? " (error)" : "", text.c_str());
    }
};

// An OBS that already runs at the port: the connection task reads no configuration and
// launches nothing.
obs::LocalObs already_running(std::uint16_t port, std::string password) {
    obs::LocalObs local;
    local.is_running = [] { return true; };
    // Port and password are captured by value, because the connection task may call this after
    // already_running has returned.
    local.read_websocket_config = [port, password]() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
        return std::optional(obs::WebsocketAccess{port, password});
    };
    return local;
}

// Events of other kinds print nothing, which also keeps settle's own marker out of the output.
void print_obs_news(const obs::UiEvent& event) {
    if (auto e = std::get_if<obs::ui_event::Error>(&event)) std::printf("  OBS error: %s\n", e->text.c_str());
    if (auto e = std::get_if<obs::ui_event::Status>(&event)) std::printf("  OBS: %s\n", e->text.c_str());
    if (auto e = std::get_if<obs::ui_event::Disconnected>(&event)) std::printf("  OBS: %s\n", e->reason.c_str());
}

// The text by which settle knows its own Log event among the others on the channel.
constexpr const char* settled_mark = "korvane-dev: scene jobs done";

}  // namespace

ShowModelObs::ShowModelObs() : services_(std::make_unique<PrintingDeskServices>()) {
    auto [handle, channel] = obs::ObsHandle::create();
    handle_ = std::move(handle);
    channel_ = std::move(channel);
    shot_port_ = std::make_unique<app::ObsShotPort>(*handle_);
    staging_port_ = app::staging_obs_on_handle(*handle_);
    hooks_ = std::make_unique<ObsPrintingHooks>();
}

ShowModelObs::~ShowModelObs() {
    // The desk goes first, as it was built over the staging port and hooks. The handle follows
    // explicitly, because it is the first member declared and would otherwise be destroyed last,
    // after the channel and the ports.
    desk_.reset();
    handle_.reset();
}

bool ShowModelObs::connect(const ShowModelObsOptions& options, std::vector<std::string> show_input_names) {
    obs::ConnectRequest request{options.host, options.port, options.password, std::move(show_input_names)};
    obs::connect(*handle_, std::move(request), already_running(options.port, options.password));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 50 ms. Connected and Disconnected both end the wait; other events are printed at
    // most, and after 60 seconds the attempt counts as failed.
    while (std::chrono::steady_clock::now() < until) {
        for (auto& event : channel_->drain()) {
            print_obs_news(event);
            if (std::holds_alternative<obs::ui_event::Connected>(event)) return true;
            if (std::holds_alternative<obs::ui_event::Disconnected>(event)) return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf("  OBS: no connection within 60 s\n");
    return false;
}

app::StagingDesk& ShowModelObs::desk_for(app::ShowModel& model) {
    desk_ = std::make_unique<app::StagingDesk>(model, *staging_port_, *hooks_, [] { return app::StagingClock::now(); });
    // The services were made before a desk existed, so they get it here. Calling desk_for again
    // destroys the earlier desk, and references to it end there.
    services_->desk = desk_.get();
    return *desk_;
}

bool ShowModelObs::settle(std::chrono::seconds limit) {
    // One deadline covers all rounds together, not each round.
    const auto until = std::chrono::steady_clock::now() + limit;
    // A pump may queue more work (a created shot is staged, the scenes pushed): until a round
    // passes without any.
    for (int round = 0; round < 8; ++round) {
        auto sender = handle_->events();
        // A marker job is queued behind the work already waiting; its Log event coming back tells
        // that the queue has reached it. The sender is copied into the job, which may run after
        // settle has given up.
        handle_->queue_scene_job({[sender]() -> boost::asio::awaitable<void> {
            sender.send(obs::ui_event::Log{settled_mark});
            co_return;
        }});
        bool done = false;
        bool other = false;
        while (!done) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            desk_->pump(*channel_, [&](obs::UiEvent& event) {
                // Whatever isn't the marker counts as news and asks for another round. If round 1
                // brings a status and the marker, round 2 follows; if that brings the marker
                // alone, settle answers true.
                if (auto log = std::get_if<obs::ui_event::Log>(&event); log && log->text == settled_mark) done = true;
                else other = true;
                print_obs_news(event);
            });
        }
        desk_->frame_tick();
        if (!other) return true;
    }
    // Eight rounds are the cap: the answer is true here too, though the last round still brought
    // other events.
    return true;
}

std::vector<std::string> ShowModelObs::shown_inputs(bool scene_b) {
    std::vector<std::string> shown;
    // Without a client, or when the request fails, the list is empty, just as for a scene that
    // shows no shots.
    auto client = handle_->client();
    if (!client) return shown;
    nlohmann::json ask = {{"sceneName", scene_b ? "Korvane B" : "Korvane A"}};
    // The call runs on the handle's runtime while this thread blocks on the future until the reply
    // is in.
    auto reply = boost::asio::co_spawn(handle_->runtime().executor(), client->call("GetSceneItemList", std::move(ask)),
                                       boost::asio::use_future)
                     .get();
    if (!reply) return shown;
    std::vector<std::pair<int, std::string>> items;
    for (const auto& item : reply->value("sceneItems", nlohmann::json::array()))
        if (item.value("sceneItemEnabled", false) && obs::is_shot_input_name(item.value("sourceName", "")))
            items.emplace_back(item.value("sceneItemIndex", 0), item.value("sourceName", ""));
    // Pairs sort by index first, so items 3 "b" and 1 "a" come out as "a", "b".
    std::sort(items.begin(), items.end());
    for (auto& [index, name] : items) shown.push_back(std::move(name));
    return shown;
}
