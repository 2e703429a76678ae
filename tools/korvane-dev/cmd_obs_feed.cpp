// obs feed start|status|stop: the companion plugin's monitor video feeds; obs probe-browser: the
// check that this OBS shows web pages.
#include "obs_command.h"

#include "obs/render_probe.h"
#include "obs/hosted_pages.h"
#include "page_host/page_host.h"
#include "obs/companion_vendor.h"
#include "obs/feed_request.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <cstdio>

namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

// Starts, queries and stops the Companion Plugin's video feeds, and checks whether OBS can show
// web pages. feed checks the whole command line and fills a VideoFeedAsk before it connects, so a
// wrong option never reaches OBS. Starting goes through start_video_feed, while status and stop
// are vendor requests whose JSON reply is examined here. probe-browser makes its own page host and
// hands it to the probe along with the pool's executor.
constexpr const char* feed_usage =
    "usage: korvane-dev obs feed start [--width W] [--height H] [--portrait WxH] | status | stop\n";

// Zero is refused as well as text that isn't wholly a number, so a side that was given is at least
// 1. Sides that weren't given keep the defaults of VideoFeedAsk.
bool parse_side(const std::string& text, std::uint32_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size() && out > 0;
}

// 0 with the feed ask filled; else the exit code after a message.
int parse_feed_start(const std::vector<std::string>& rest, obs::VideoFeedAsk& ask) {
    // Index 0 holds the word start, so the options begin at 1.
    for (std::size_t i = 1; i < rest.size(); ++i) {
        bool has_value = i + 1 < rest.size();
        if ((rest[i] == "--width" || rest[i] == "--height") && has_value) {
            // Picks the field while i still points at the option. The parse below moves i on to
            // the value, which is why the message names rest[i - 1].
            std::uint32_t& side = rest[i] == "--width" ? ask.width : ask.height;
            if (!parse_side(rest[++i], side)) {
                std::fprintf(stderr, "korvane-dev obs feed: %s needs a positive whole number\n", rest[i - 1].c_str());
                return 1;
            }
        } else if (rest[i] == "--portrait" && has_value) {
            const std::string& size = rest[++i];
            auto x = size.find('x');
            // For 540x960 the x is at 3, so the sides are the text before it, 540, and the text
            // from 4 on, 960. 540x960x2 fails because the second side would be 960x2.
            if (x == std::string::npos || !parse_side(size.substr(0, x), ask.portrait_width) ||
                !parse_side(size.substr(x + 1), ask.portrait_height)) {
                std::fprintf(stderr, "korvane-dev obs feed: --portrait takes a size such as 540x960\n");
                return 1;
            }
            // Set only after both sides were read, so a portrait ask has its two sizes.
            ask.portrait = true;
        } else {
            std::fputs(feed_usage, stderr);
            return 2;
        }
    }
    return 0;
}

int feed(const ObsDevOptions& o) {
    const auto& rest = o.rest;
    // status and stop take nothing more, so extra words are refused here. The words after start
    // are left to parse_feed_start.
    if (rest.empty() || (rest[0] != "start" && rest[0] != "status" && rest[0] != "stop") ||
        (rest[0] != "start" && rest.size() != 1)) {
        std::fputs(feed_usage, stderr);
        return 2;
    }
    obs::VideoFeedAsk ask;
    if (rest[0] == "start")
        if (int bad = parse_feed_start(rest, ask)) return bad;
    asio::thread_pool pool(2);
    auto client = connect_for_dev(pool, o.connect);
    if (!client) return 1;
    if (rest[0] == "start") {
        // The result is an error text or nothing, so a value here means failure.
        auto error = asio::co_spawn(pool, obs::start_video_feed(*client, ask), asio::use_future).get();
        if (error) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        std::puts("feed started");
        return 0;
    }
    auto reply = asio::co_spawn(pool, client->call_vendor(std::string(obs::plugin_vendor),
                                                          rest[0] == "status" ? "video_feed_status" : "stop_video_feed"),
                                asio::use_future)
                     .get();
    // Two kinds of failure follow: no reply means the request itself failed, while a reply whose
    // ok isn't true means the plugin answered and refused. A reply without ok counts as a refusal.
    if (!reply) {
        std::fprintf(stderr, "the Companion Plugin couldn't be asked (%s)\n", reply.error().text().c_str());
        return 1;
    }
    if (reply->value("ok", false) != true) {
        std::fprintf(stderr, "%s\n", reply->value("error", std::string("the Companion Plugin didn't say why")).c_str());
        return 1;
    }
    if (rest[0] == "stop") {
        std::puts("feed stopped");
        return 0;
    }
    // Prints whatever fields the plugin sends, so a new one appears without a change here. Texts
    // lose their JSON quotes; numbers, booleans and nested values are printed as JSON.
    for (const auto& [key, value] : reply->items()) {
        if (key == "ok") continue;
        std::printf("%s=%s\n", key.c_str(), value.is_string() ? value.get<std::string>().c_str() : value.dump().c_str());
    }
    return 0;
}

ObsSubcommand feed_command("feed", "obs feed start [--width W] [--height H] [--portrait WxH] | status | stop   the monitor video feeds",
                           feed);

ObsSubcommand probe_browser_command(
    "probe-browser",
    "obs probe-browser   check that OBS shows web pages (its browser source, else a Chromium window of this command's "
    "own that OBS captures)",
    [](const ObsDevOptions& o) {
        if (!o.rest.empty()) {
            std::fputs("usage: korvane-dev obs probe-browser\n", stderr);
            return 2;
        }
        asio::thread_pool pool(3);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        // A page host of this command's own: its test page ends with the check, and with it.
        auto hosted = obs::make_hosted_pages();
        // The pages refer to the host that hosted holds, so hosted has to stay alive until the
        // probe's get returns.
        obs::ProbePages pages{hosted->host, pool.get_executor()};
        auto result = asio::co_spawn(pool, obs::probe_browser_rendering(*client, pages), asio::use_future).get();
        // A verdict of 0 is the pass; detail is printed either way, on standard error when the
        // check failed.
        if (result.verdict != 0) {
            std::fprintf(stderr, "%s\n", result.detail.c_str());
            return 1;
        }
        std::puts(result.detail.c_str());
        return 0;
    });

}  // namespace
