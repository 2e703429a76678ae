#include "obs/stats_poll.h"

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/one_shot.h"
#include "obs/ui_event.h"
#include "obsws/client.h"

namespace obs {

boost::asio::awaitable<void> stats_round(ClientRef client, UiEventSender events) {
    auto stats = co_await client->call("GetStats");
    if (!stats) co_return;
    std::string vendor(plugin_vendor);
    auto quality = co_await client->call_vendor(vendor, "stream_quality");
    if (quality && quality->is_object() && bool_field(*quality, "ok") == true)
        events.send(ui_event::StreamQuality{std::move(*quality)});
    events.send(ui_event::ObsStatsSample{std::move(*stats)});
}

void read_obs_stats(ObsHandle& obs) { one_shot(obs, "read OBS statistics", NotConnected::Silent, stats_round); }

std::optional<std::uint8_t> stream_quality_score(const nlohmann::json& figures) {
    auto score = figures.is_object() ? figures.find("score") : figures.end();
    if (score == figures.end() || !score->is_number_integer()) return std::nullopt;
    auto value = score->get<std::int64_t>();
    if (value < 0 || value > 100) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace obs
