/*
 * Reads an input's settings again and again until they name a new window, standing in for an event
 * that older servers do not send. The version test tells which servers those are, and both the
 * single read and the poll go through one helper that keeps a failed request apart from an input
 * without a window.
 */
#include "obs/capture_target_poll.h"

#include "obs/event_intake.h"
#include "obsws/client.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <charconv>
#include <optional>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

// Compares numbers, not text: "5.10.2" gives 5 and 10 and passes, "5.3.9" fails, a bare "5" counts
// as 5.0 and fails, and text without a leading number is false.
bool sends_input_settings_changed(std::string_view version) {
    int major = 0, minor = 0;
    const char* end = version.data() + version.size();
    auto [after_major, e1] = std::from_chars(version.data(), end, major);
    if (e1 != std::errc{}) return false;
    if (after_major != end && *after_major == '.') std::from_chars(after_major + 1, end, minor);
    return major > 5 || (major == 5 && minor >= 4);
}

namespace {

asio::awaitable<obsws::Reply<std::optional<json>>> read_capture_target(obsws::Client& client, std::string input) {
    json data = {{"inputName", std::move(input)}};
    auto reply = co_await client.call("GetInputSettings", std::move(data));
    if (!reply) co_return obsws::failed(reply.error());
    co_return capture_window_of(reply->contains("inputSettings") ? (*reply)["inputSettings"] : json());
}

}  // namespace

asio::awaitable<std::optional<json>> capture_target_of(obsws::Client& client, std::string input) {
    auto target = co_await read_capture_target(client, std::move(input));
    co_return target ? *target : std::nullopt;
}

asio::awaitable<void> poll_capture_target(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                          std::string input, std::optional<json> start, CaptureTargetPollTiming timing) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    const auto until = std::chrono::steady_clock::now() + timing.at_most;
    while (std::chrono::steady_clock::now() < until) {
        timer.expires_after(timing.every);
        co_await timer.async_wait(asio::use_awaitable);
        auto window = co_await read_capture_target(*client, input);
        if (!window) co_return;
        // An input that started without a window has an empty start, so the first window named is
        // reported.
        if (*window && *window != start) {
            events.send(ui_event::InputSettingsChanged{input, **window});
            co_return;
        }
    }
}

}  // namespace obs
