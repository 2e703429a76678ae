#pragma once
// "🖥 Show OBS" while Korvane is not connected: the companion plugin is asked to show OBS's main
// window over a short-lived obs-websocket connection of its own, on a runtime of its own, so it
// neither waits for nor disturbs the main connection, which may be in the middle of connecting.
#include "obs/one_off_request.h"
#include "private_obs/watchdog.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace obs {

using MainWindowRequestLimits = OneOffLimits;

// Connects to 127.0.0.1:port (no event subscriptions), sends "main_window" {"show": true} to the
// plugin and disconnects. Answers the plugin's reply data, or "no connection on port {}: {}",
// "no answer in 3 s" or the client's error text.
boost::asio::awaitable<korvane::Result<nlohmann::json>> request_main_window(std::uint16_t port, std::string password,
                                                                           MainWindowRequestLimits limits = {});

// The request above run to completion on a single-threaded runtime made for it.
private_obs::MainWindowRequest one_off_main_window_request(MainWindowRequestLimits limits = {});

}  // namespace obs
