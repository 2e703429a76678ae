#pragma once
// Reports that ask OBS the same thing of many inputs: one routine per input, each sending its
// own message when OBS answers and nothing when it doesn't, so one bad input spoils no other.
// A batch keeps at most four requests in flight, so a long list never floods OBS's socket.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>

#include <functional>
#include <string>
#include <vector>

namespace obs {

inline constexpr std::size_t reports_in_flight = 4;

// MediaStatus from "GetMediaInputStatus".
boost::asio::awaitable<void> report_media_status(ClientRef client, UiEventSender events, std::string input);
// InputMuted from "GetInputMute".
boost::asio::awaitable<void> report_input_muted(ClientRef client, UiEventSender events, std::string input);

using PerInput = std::function<boost::asio::awaitable<void>(std::string input)>;
using PerIndex = std::function<boost::asio::awaitable<void>(std::size_t index)>;

// Runs `routine` for every input (or every index below `count`), at most `reports_in_flight` at
// once, and waits for all.
boost::asio::awaitable<void> for_each_input(std::vector<std::string> inputs, PerInput routine);
boost::asio::awaitable<void> for_each_index(std::size_t count, PerIndex routine);

}  // namespace obs
