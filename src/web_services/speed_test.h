#pragma once
// How fast this machine uploads: four workers POST 4 MiB bodies to a speed-test endpoint for
// about 8 seconds and the bytes that arrived give the rate.
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace speed_test {

// The shipped endpoint and the page that names its service.
inline constexpr std::string_view default_endpoint = "https://speed.cloudflare.com/__up";
inline constexpr std::string_view service_page = "speed.cloudflare.com";

inline constexpr std::size_t workers = 4;
inline constexpr std::size_t request_bytes = 4'194'304;
inline constexpr std::chrono::seconds request_limit{20};

// Megabits per second of `bytes` over `secs`.
double mbps(std::uint64_t bytes, double secs);

// One request's upload of `bytes`; an error for a failed request ("the speed test server
// answered 503", or the client's text).
using Uploader = std::function<korvane::Result<void>(std::size_t bytes)>;
// Each worker gets an uploader of its own from `make_uploader` (none: the client couldn't be
// made, with its text).
korvane::Result<double> measure_upload(const std::function<korvane::Result<Uploader>()>& make_uploader);
// The real test against an HTTP(S) endpoint; blocks for its length.
korvane::Result<double> measure_upload(const std::string& endpoint);

}  // namespace speed_test
