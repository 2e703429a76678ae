#pragma once
// Asking the companion plugin for the monitors' video feeds: Preview and Program through its
// own views into shared-memory frame rings, and the two portrait scenes when asked.
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace obs {

struct VideoFeedAsk {
    std::uint32_t width = 640;
    std::uint32_t height = 360;
    bool portrait = false;
    std::uint32_t portrait_width = 540;
    std::uint32_t portrait_height = 960;
    std::uint32_t portrait_base_width = 1080;
    std::uint32_t portrait_base_height = 1920;
    // The token in the ring files' names: the rings of this OBS, no other's.
    std::string ring_token;
};

// The "start_video_feed" request data.
nlohmann::json video_feed_request(const VideoFeedAsk& ask);
// None on success; else the reply's "error", "the Companion Plugin didn't say why", or for a
// call that failed "the Companion Plugin couldn't be asked ({})".
std::optional<std::string> video_feed_error(const obsws::Reply<nlohmann::json>& reply);
boost::asio::awaitable<std::optional<std::string>> start_video_feed(obsws::Client& client, VideoFeedAsk ask);

}  // namespace obs
