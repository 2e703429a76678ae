#include "page_host/devtools.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

namespace page_host {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using json = nlohmann::json;
using tcp = asio::ip::tcp;

struct Endpoint {
    unsigned short port = 0;
    std::string path;  // "/devtools/browser/<random id>"
};

korvane::Result<Endpoint> endpoint_of(const std::filesystem::path& profile) {
    std::ifstream in(profile / "DevToolsActivePort");
    Endpoint endpoint;
    if (!(in >> endpoint.port >> endpoint.path) || endpoint.port == 0 || !endpoint.path.starts_with("/devtools/"))
        return korvane::fail("the page's browser has not opened its control port yet");
    return endpoint;
}

using Socket = websocket::stream<beast::tcp_stream>;

// Sends the command and reads until its answer; answers its "result".
asio::awaitable<json> command(Socket& socket, int id, const std::string& method, const json& params,
                              const std::string& session) {
    json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!session.empty()) message["sessionId"] = session;
    const std::string text = message.dump();
    auto out = asio::buffer(text);
    co_await socket.async_write(out, asio::use_awaitable);
    while (true) {
        beast::flat_buffer buffer;
        co_await socket.async_read(buffer, asio::use_awaitable);
        const std::string received = beast::buffers_to_string(buffer.data());
        auto answer = json::parse(received, nullptr, false);
        if (!answer.is_object() || answer.value("id", -1) != id) continue;  // events and others
        if (answer.contains("error")) throw std::runtime_error(answer["error"].value("message", std::string("refused")));
        co_return answer.value("result", json::object());
    }
}

// (g++ 12 mishandles temporaries inside a co_await expression: every argument is named first.)
asio::awaitable<json> call_on_page(Socket& socket, Endpoint endpoint, std::string method, json params) {
    auto& stream = beast::get_lowest_layer(socket);
    stream.expires_after(std::chrono::seconds(3));
    tcp::endpoint address(asio::ip::make_address("127.0.0.1"), endpoint.port);
    co_await stream.async_connect(address, asio::use_awaitable);
    stream.expires_never();
    socket.set_option(websocket::stream_base::timeout{std::chrono::seconds(3), std::chrono::seconds(3), false});
    std::string host = "127.0.0.1:" + std::to_string(endpoint.port);
    co_await socket.async_handshake(host, endpoint.path, asio::use_awaitable);

    const std::string browser_wide;  // the first two commands go to the browser, not to a page
    std::string list = "Target.getTargets";
    json none = json::object();
    auto targets = co_await command(socket, 1, list, none, browser_wide);
    std::string page;
    for (const auto& target : targets.value("targetInfos", json::array()))
        if (target.value("type", std::string()) == "page") page = target.value("targetId", std::string());
    if (page.empty()) throw std::runtime_error("the browser shows no page");

    std::string attach = "Target.attachToTarget";
    json which = {{"targetId", page}, {"flatten", true}};
    auto attached = co_await command(socket, 2, attach, which, browser_wide);
    std::string session = attached.value("sessionId", std::string());

    auto answer = co_await command(socket, 3, method, params, session);
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    co_return answer;
}

// One DevTools command to the browser's page; its result.
korvane::Result<json> page_command(const std::filesystem::path& profile, const std::string& method, json params) {
    auto endpoint = endpoint_of(profile);
    if (!endpoint) return korvane::fail(endpoint.error());
    asio::io_context io;
    Socket socket(io);
    bool done = false;
    json result;
    std::optional<std::string> failure;
    asio::co_spawn(io, call_on_page(socket, *endpoint, method, std::move(params)),
                   [&](std::exception_ptr error, json answer) {
                       done = true;
                       if (!error) {
                           result = std::move(answer);
                           return;
                       }
                       try {
                           std::rethrow_exception(error);
                       } catch (const std::exception& e) {
                           failure = std::string("the page's browser: ") + e.what();
                       }
                   });
    io.run_for(std::chrono::seconds(8));
    if (!done) {
        // Closing ends what still waits, so the task finishes before the socket goes.
        beast::get_lowest_layer(socket).close();
        io.restart();
        io.run();
        failure = "the page's browser did not answer in time";
    }
    if (failure) return korvane::fail(*failure);
    return result;
}

}  // namespace

korvane::Result<void> run_in_page(const std::filesystem::path& profile, const std::string& script) {
    auto ran = page_command(profile, "Runtime.evaluate", {{"expression", script}});
    if (!ran) return korvane::fail(ran.error());
    if (ran->contains("exceptionDetails")) return korvane::fail("the page's script failed");
    return {};
}

korvane::Result<bool> page_says_true(const std::filesystem::path& profile, const std::string& script) {
    auto ran = page_command(profile, "Runtime.evaluate", {{"expression", script}, {"returnByValue", true}});
    if (!ran) return korvane::fail(ran.error());
    if (ran->contains("exceptionDetails")) return korvane::fail("the page's script failed");
    const auto& result = ran->value("result", json::object());
    return result.value("value", json()) == json(true);
}

korvane::Result<void> navigate_page(const std::filesystem::path& profile, const std::string& address) {
    auto went = page_command(profile, "Page.navigate", {{"url", address}});
    if (!went) return korvane::fail(went.error());
    return {};
}

korvane::Result<void> reload_page(const std::filesystem::path& profile) {
    auto reloaded = page_command(profile, "Page.reload", {{"ignoreCache", true}});
    if (!reloaded) return korvane::fail(reloaded.error());
    return {};
}

std::string page_event_script(const std::string& name, const std::string& detail_json) {
    // Both go in as JSON texts, so nothing in them can end the script early.
    return "window.dispatchEvent(new CustomEvent(" + json(name).dump() + ",{detail:JSON.parse(" +
           json(detail_json).dump() + ")}))";
}

}  // namespace page_host
