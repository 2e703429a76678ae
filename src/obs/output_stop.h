#pragma once
// Stopping an output OBS may have started a moment ago.
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace obsws {
class Client;
}

namespace obs {

// Asks OBS to stop an output with `stop` ("StopRecord", "StopStream"). OBS says an output is
// starting before it runs, and its window takes in the start only after it runs: until then OBS
// answers the stop with 501, not running. A stop refused so is asked again for up to `limit`.
boost::asio::awaitable<obsws::Reply<nlohmann::json>> stop_output(obsws::Client& client, std::string stop,
                                                                 std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace obs
