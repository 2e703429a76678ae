#pragma once
// The Korvane mark on the show's scenes: one filter "Korvane mark" of the companion plugin's kind
// "korvane_mark" on each of "Korvane A" and "Korvane B", showing the chosen picture. No picture
// means no filter.
#include "obs/obs_handle.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace obs {

inline constexpr const char* mark_filter_name = "Korvane mark";
inline constexpr const char* mark_filter_kind = "korvane_mark";

struct MarkAsk {
    std::vector<std::string> scenes;     // the sources that carry the mark
    std::optional<std::string> picture;  // absent: the filter is removed
    std::optional<std::int64_t> height_permille;  // absent: the plugin's own size
};

// Why the picture at `path` is not sent to OBS (naming the file), or none: only an absolute
// path to an existing regular file is.
std::optional<std::string> mark_picture_problem(const std::string& path);

// Adds, updates or removes the filter on every scene of `ask`; the first failure's text, or
// none. An absent filter with no picture wanted is no failure.
boost::asio::awaitable<std::optional<std::string>> apply_mark(obsws::Client& client, MarkAsk ask);

// The mark on "Korvane A" and "Korvane B"; reports MarkResult with the failure (if any) and
// `retake`. Silent without a connection.
void sync_mark_overlay(ObsHandle& handle, std::optional<std::string> picture, bool retake);

}  // namespace obs
