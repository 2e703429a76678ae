#pragma once
// OBS's statistics, asked for one at a time by the frame while connected, with the companion
// plugin's measure of the stream's quality.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace obs {

// One GetStats and, when OBS answered, the plugin's "stream_quality": StreamQuality (only when the
// plugin answered "ok") before ObsStatsSample; silent without a connection or an answer.
void read_obs_stats(ObsHandle& obs);
// Its body.
boost::asio::awaitable<void> stats_round(ClientRef client, UiEventSender events);

// The quality "score" of a "stream_quality" reply: a whole number from 0 to 100. Missing, a
// fraction or out of range, the quality is unknown, never taken as perfect.
std::optional<std::uint8_t> stream_quality_score(const nlohmann::json& figures);

}  // namespace obs
