#pragma once
// The simulated camera's stills framed like a camera's: OBS frames a source's screenshot by its
// picture's own size, so an input shown through the stand-in's aim crop fills only the top left
// of it. Its camera stills are asked wider and cut to that part.
#include "obs/stills.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace obs {

inline constexpr const char* stand_in_aim_filter = "Korvane stand-in aim";

// Parts of a screenshot's width and height that the picture fills.
using StillShare = std::pair<double, double>;

// The share an input's screenshot shows of its aim window: none for an input without the aim
// crop (and no request at all while no stand-in exists).
boost::asio::awaitable<std::optional<StillShare>> stand_in_still_share(obsws::Client& client, const std::string& input);
// The top-left share of an encoded picture, encoded as PNG; none when it doesn't decode.
std::optional<std::vector<std::uint8_t>> top_left_share(std::vector<std::uint8_t> bytes, StillShare share);
// A camera still's encoded bytes: a stand-in's asked as much wider as its window is narrower and
// cut to the window on the pool, so the still is the width asked for; any other input's as is.
boost::asio::awaitable<std::optional<std::vector<std::uint8_t>>> camera_still_bytes(
    obsws::Client& client, boost::asio::any_io_executor blocking, StillAsk ask);

}  // namespace obs
