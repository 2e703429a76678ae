#include "obs/one_shot.h"

#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obsws/client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;

namespace {

// The client to run a command with; none (and the operator told, when asked) without a connection.
ClientRef client_for_command(const ObsHandle& handle, NotConnected when_not_connected) {
    auto client = handle.client();
    if (!client && when_not_connected == NotConnected::Report) handle.events().send(ui_event::Error{not_connected_text});
    return client;
}

}  // namespace

bool one_shot(ObsHandle& handle, std::string name, NotConnected when_not_connected, OneShotBody body) {
    auto client = client_for_command(handle, when_not_connected);
    if (!client) return false;
    handle.runtime().spawn(std::move(name), [body = std::move(body), client, events = handle.events()]() -> asio::awaitable<void> {
        co_await body(client, events);
    });
    return true;
}

bool queued_shot(ObsHandle& handle, NotConnected when_not_connected, std::chrono::nanoseconds limit, OneShotBody body) {
    auto client = client_for_command(handle, when_not_connected);
    if (!client) return false;
    return handle.queue_scene_job(
        {[body = std::move(body), client, events = handle.events()] { return body(client, events); }, limit});
}

asio::awaitable<std::vector<obsws::Reply<nlohmann::json>>> call_all(ClientRef client, std::string type,
                                                                    std::vector<nlohmann::json> data) {
    std::vector<obsws::Reply<nlohmann::json>> replies;
    if (data.empty()) co_return replies;
    auto executor = co_await asio::this_coro::executor;
    using Operation = decltype(asio::co_spawn(executor, client->call(type, nullptr), asio::deferred));
    std::vector<Operation> operations;
    operations.reserve(data.size());
    for (auto& one : data) operations.push_back(asio::co_spawn(executor, client->call(type, std::move(one)), asio::deferred));
    auto [order, errors, results] = co_await asio::experimental::make_parallel_group(std::move(operations))
                                        .async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (errors[i]) {
            replies.push_back(obsws::failed(obsws::Error::transport("the request was abandoned")));
        } else {
            replies.push_back(std::move(results[i]));
        }
    }
    co_return replies;
}

asio::awaitable<void> labelled_request(obsws::Client& client, const UiEventSender& events, std::string label,
                                       std::string type, nlohmann::json data) {
    auto reply = co_await client.call(std::move(type), std::move(data));
    if (!reply) events.send(ui_event::Error{fmt::format("{}: {}", label, reply.error().text())});
}

}  // namespace obs
