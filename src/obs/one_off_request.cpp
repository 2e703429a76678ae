#include "obs/one_off_request.h"

#include "obsws/client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include <variant>

namespace obs {

namespace asio = boost::asio;
using namespace asio::experimental::awaitable_operators;

asio::awaitable<korvane::Result<nlohmann::json>> one_off_request(std::uint16_t port, std::string password,
                                                                OneOffSend send, OneOffLimits limits) {
    auto executor = co_await asio::this_coro::executor;
    obsws::ConnectOptions options;
    options.host = "127.0.0.1";
    options.port = port;
    options.password = std::move(password);
    options.event_subscriptions = obsws::subscription::none;
    options.connect_timeout = limits.connect;
    options.handshake_timeout = limits.connect;
    options.check_versions = false;
    auto connected = co_await obsws::Client::connect(executor, std::move(options));
    if (!connected) co_return korvane::fail(fmt::format("no connection on port {}: {}", port, connected.error().text()));
    auto client = *connected;

    asio::steady_timer limit(executor, limits.answer);
    auto outcome = co_await (send(*client) || limit.async_wait(asio::use_awaitable));
    client->close();
    if (outcome.index() == 1)
        co_return korvane::fail(fmt::format("no answer in {:g} s", static_cast<double>(limits.answer.count()) / 1000));
    auto& reply = std::get<0>(outcome);
    if (!reply) co_return korvane::fail(reply.error().text());
    co_return *reply;
}

korvane::Result<nlohmann::json> one_off_request_blocking(std::uint16_t port, std::string password, OneOffSend send,
                                                         OneOffLimits limits) {
    asio::io_context runtime(1);
    korvane::Result<nlohmann::json> result = korvane::fail("the request never ran");
    asio::co_spawn(
        runtime,
        [&]() -> asio::awaitable<void> {
            result = co_await one_off_request(port, std::move(password), std::move(send), limits);
        },
        asio::detached);
    runtime.run();
    return result;
}

}  // namespace obs
