#pragma once
// The statistics poller of a connection: every 2 s, OBS's statistics with the companion plugin's
// measure of the stream's quality. One round at a time, so a slow OBS never has two asks in
// flight; it ends after five failed rounds in a row, or at a failed round once the connection
// has closed.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>

namespace obs {

inline constexpr std::chrono::milliseconds stats_poll_every{2000};
inline constexpr int stats_poll_failures_to_end = 5;

// One round: GetStats and, when OBS answered, the plugin's "stream_quality": StreamQuality (only
// when the plugin answered "ok") before ObsStatsSample. False when GetStats failed. GetStats reads
// OBS's video on obs-websocket's thread, which a change of the video frees and makes anew: it is
// asked only while it holds `video_lock` (when given), which the change holds throughout.
boost::asio::awaitable<bool> stats_round(ClientRef client, UiEventSender events,
                                         std::shared_ptr<korvane::AsyncMutex> video_lock = nullptr);

// Rounds, the first at once, `every` apart, until five GetStats in a row have failed or one has
// failed on a closed connection.
boost::asio::awaitable<void> poll_obs_stats(ClientRef client, UiEventSender events,
                                            std::chrono::milliseconds every = stats_poll_every,
                                            std::shared_ptr<korvane::AsyncMutex> video_lock = nullptr);

// The quality "score" of a "stream_quality" reply: a whole number from 0 to 100; anything else
// (missing, a fraction, out of range) counts as 100, as the plugin sends no score until it has one.
std::uint8_t stream_quality_score(const nlohmann::json& figures);

}  // namespace obs
