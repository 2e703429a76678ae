#pragma once
// A shot job's requests that need no answer of each other, sent in one go: one request batch
// (a single request alone, since a batch of one costs OBS more than the request itself).
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace obs {

// Each answer in request order, or the first refusal of a request from `checked_from` on; with
// `halt_on_failure` OBS runs none after a refusal, and a batch cut short without one fails too.
boost::asio::awaitable<obsws::Reply<std::vector<obsws::BatchResult>>> send_requests(
    obsws::Client& client, std::vector<obsws::BatchRequest> requests, std::size_t checked_from = 0,
    bool halt_on_failure = false);

// "SetInputSettings" with overlay: keys Korvane does not set keep OBS's values.
obsws::BatchRequest settings_overlay(std::string input, nlohmann::json settings);

}  // namespace obs
