#pragma once
// One request to Korvane's OBS over a short-lived obs-websocket connection of its own, on a
// runtime of its own: for when the main connection is missing or in the middle of connecting,
// which it neither waits for nor disturbs.
#include "base/result.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace obsws {
class Client;
}

namespace obs {

struct OneOffLimits {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds answer{3000};
};

using OneOffSend = std::function<boost::asio::awaitable<obsws::Reply<nlohmann::json>>(obsws::Client&)>;

// Connects to 127.0.0.1:port (no event subscriptions), sends what `send` sends and disconnects.
// Answers the reply data, or "no connection on port {}: {}", "no answer in {} s" or the
// client's error text.
boost::asio::awaitable<korvane::Result<nlohmann::json>> one_off_request(std::uint16_t port, std::string password,
                                                                        OneOffSend send, OneOffLimits limits);

// The same, run to completion before it returns.
korvane::Result<nlohmann::json> one_off_request_blocking(std::uint16_t port, std::string password, OneOffSend send,
                                                         OneOffLimits limits);

}  // namespace obs
