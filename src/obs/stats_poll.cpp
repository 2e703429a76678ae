/*
 * Runs GetStats rounds in a loop and turns the answers into events. The loop counts failed rounds
 * in a row and sleeps between rounds, so the real period is the sleep plus the round's own time. A
 * round ends early, without events, when the lock or GetStats fails.
 */
#include "obs/stats_poll.h"

#include "base/async_mutex.h"
#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/ui_event.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"

namespace obs {

boost::asio::awaitable<bool> stats_round(ClientRef client, UiEventSender events,
                                         std::shared_ptr<korvane::AsyncMutex> video_lock) {
    std::optional<korvane::AsyncMutex::Guard> held;
    if (video_lock && !(held = co_await video_lock->lock())) co_return false;
    auto stats = co_await client->call("GetStats");
    // Released before the plugin is asked, so a slow plugin can't hold up a change of the video.
    held.reset();
    if (!stats) co_return false;
    std::string vendor(plugin_vendor);
    // A failed or not-ok quality reply doesn't fail the round; only its event is missing.
    auto quality = co_await client->call_vendor(vendor, "stream_quality");
    if (quality && quality->is_object() && bool_field(*quality, "ok") == true)
        events.send(ui_event::StreamQuality{std::move(*quality)});
    events.send(ui_event::ObsStatsSample{std::move(*stats)});
    co_return true;
}

boost::asio::awaitable<void> poll_obs_stats(ClientRef client, UiEventSender events, std::chrono::milliseconds every,
                                            std::shared_ptr<korvane::AsyncMutex> video_lock) {
    int failures = 0;
    for (;;) {
        if (co_await stats_round(client, events, video_lock)) failures = 0;
        // A closed connection answers nothing more: the poller lets go of it at once.
        else if (++failures >= stats_poll_failures_to_end || !client->is_open()) co_return;
        co_await sleep_for(every);
    }
}

std::uint8_t stream_quality_score(const nlohmann::json& figures) {
    // Figures that are no object give the end iterator, so they too score 100.
    auto score = figures.is_object() ? figures.find("score") : figures.end();
    if (score == figures.end() || !score->is_number_integer()) return 100;
    auto value = score->get<std::int64_t>();
    if (value < 0 || value > 100) return 100;
    return static_cast<std::uint8_t>(value);
}

}  // namespace obs
