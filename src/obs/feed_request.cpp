/*
 * Builds the vendor request for the monitors' feeds, sends it through the obsws client and reduces
 * the reply to an optional error text, where an empty optional means the plugin accepted the
 * request.
 */
#include "obs/feed_request.h"

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obsws/client.h"

#include <fmt/format.h>

namespace obs {

using json = nlohmann::json;

json video_feed_request(const VideoFeedAsk& ask) {
    json request = {{"preview", true},
                    {"program", true},
                    {"width", ask.width},
                    {"height", ask.height},
                    {"program_path", "view"},
                    {"transport", "shm"},
                    {"portrait", ask.portrait},
                    {"portrait_width", ask.portrait_width},
                    {"portrait_height", ask.portrait_height},
                    {"portrait_base_width", ask.portrait_base_width},
                    {"portrait_base_height", ask.portrait_base_height}};
    // An empty token leaves the key out altogether, so the plugin sees no ring_token rather than
    // an empty string.
    if (!ask.ring_token.empty()) request["ring_token"] = ask.ring_token;
    return request;
}

std::optional<std::string> video_feed_error(const obsws::Reply<json>& reply) {
    // This test must come first: a failed call holds an error and no value, so *reply may only be
    // read below it.
    if (!reply) return fmt::format("the Companion Plugin couldn't be asked ({})", reply.error().text());
    if (reply_ok(*reply)) return std::nullopt;
    return text_field(*reply, "error").value_or("the Companion Plugin didn't say why");
}

boost::asio::awaitable<std::optional<std::string>> start_video_feed(obsws::Client& client, VideoFeedAsk ask) {
    auto reply = co_await client.call_vendor(std::string(plugin_vendor), "start_video_feed", video_feed_request(ask));
    co_return video_feed_error(reply);
}

}  // namespace obs
