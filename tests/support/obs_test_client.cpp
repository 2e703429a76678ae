#include "support/obs_test_client.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <deque>
#include <stdexcept>

namespace test_support {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using json = nlohmann::json;

namespace {

std::string base64(const unsigned char* data, size_t size) {
    std::string out(4 * ((size + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string sha256_base64(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return base64(digest, sizeof digest);
}

}  // namespace

std::string obs_auth_string(const std::string& password, const std::string& salt, const std::string& challenge) {
    return sha256_base64(sha256_base64(password + salt) + challenge);
}

// Every network operation runs asynchronously on the client's own io_context, which the
// calling thread runs only until the operation ends or its time limit passes: a synchronous
// Beast call would block past any limit (the stream's expiry only applies to asynchronous
// operations). A read that runs out of time stays outstanding, so no message is lost and the
// next read simply goes on waiting for it.
struct ObsTestClient::Impl {
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};
    std::deque<json> pending_events;

    beast::flat_buffer buffer;
    bool reading = false;     // a read is outstanding
    bool read_done = false;   // and has finished with read_error
    beast::error_code read_error;
    bool lost = false;        // the connection failed: nothing more goes over it

    // Runs the io_context until `done` holds or the deadline passes; false on time out.
    template <class Done>
    bool run_until(Done done, std::chrono::steady_clock::time_point deadline) {
        io.restart();
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            io.run_one_until(deadline);
            if (io.stopped()) io.restart();
        }
        return true;
    }

    // Runs one asynchronous operation to its end within the limit; throws on failure or time out.
    template <class Start>
    void run_op(const char* what, std::chrono::milliseconds limit, Start start) {
        bool done = false;
        beast::error_code error;
        start([&](beast::error_code ec, auto&&...) {
            done = true;
            error = ec;
        });
        if (!run_until([&] { return done; }, std::chrono::steady_clock::now() + limit)) {
            // Nothing can be sent or read on a stream an operation was abandoned on: close it.
            beast::get_lowest_layer(ws).close();
            lost = true;
            run_until([&] { return done; }, std::chrono::steady_clock::now() + std::chrono::seconds(5));
            throw std::runtime_error(std::string(what) + ": OBS didn't answer in time");
        }
        if (error) {
            lost = true;
            throw beast::system_error(error, what);
        }
    }

    // The next message, or none when the limit passed first (the read stays outstanding).
    std::optional<std::string> read(std::chrono::milliseconds limit) {
        if (!reading) {
            reading = true;
            read_done = false;
            ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
                read_done = true;
                read_error = ec;
            });
        }
        if (!run_until([this] { return read_done; }, std::chrono::steady_clock::now() + limit)) return std::nullopt;
        reading = false;
        if (read_error) {
            lost = true;
            throw beast::system_error(read_error, "reading from OBS");
        }
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        return text;
    }

    void write(const std::string& text) {
        run_op("writing to OBS", std::chrono::seconds(10),
               [&](auto handler) { ws.async_write(asio::buffer(text), std::move(handler)); });
    }
};

bool ObsTestClient::lost() const { return impl_->lost; }

ObsTestClient::ObsTestClient(int port, const std::string& password, int event_subscriptions)
    : impl_(std::make_unique<Impl>()) {
    auto& ws = impl_->ws;
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    impl_->run_op("connecting to OBS", std::chrono::seconds(10),
                  [&](auto handler) { beast::get_lowest_layer(ws).async_connect(endpoint, std::move(handler)); });
    ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
        req.set(beast::http::field::sec_websocket_protocol, "obswebsocket.json");
    }));
    std::string host = "127.0.0.1:" + std::to_string(port);
    impl_->run_op("the WebSocket handshake with OBS", std::chrono::seconds(10),
                  [&](auto handler) { ws.async_handshake(host, "/", std::move(handler)); });
    json hello = read_message(std::chrono::seconds(10));
    if (hello.value("op", -1) != 0) throw std::runtime_error("expected Hello, got " + hello.dump());
    json identify = {{"op", 1}, {"d", {{"rpcVersion", 1}, {"eventSubscriptions", event_subscriptions}}}};
    if (hello["d"].contains("authentication")) {
        const auto& auth = hello["d"]["authentication"];
        identify["d"]["authentication"] =
            obs_auth_string(password, auth["salt"].get<std::string>(), auth["challenge"].get<std::string>());
    }
    impl_->write(identify.dump());
    json identified = read_message(std::chrono::seconds(10));
    if (identified.value("op", -1) != 2) throw std::runtime_error("expected Identified, got " + identified.dump());
    rpc_version_ = identified["d"].value("negotiatedRpcVersion", 0);
}

ObsTestClient::~ObsTestClient() {
    try {
        impl_->run_op("closing the connection to OBS", std::chrono::seconds(2), [&](auto handler) {
            impl_->ws.async_close(websocket::close_code::normal, std::move(handler));
        });
    } catch (const std::exception&) {
        // OBS went first, or took too long: the socket is closed either way.
    }
}

json ObsTestClient::read_message(std::chrono::milliseconds limit) {
    auto text = impl_->read(limit);
    if (!text) throw std::runtime_error("OBS sent nothing in time");
    return json::parse(*text);
}

json ObsTestClient::request(const std::string& type, const json& data) {
    std::string id = "t" + std::to_string(next_id_++);
    json message = {{"op", 6}, {"d", {{"requestType", type}, {"requestId", id}}}};
    if (!data.is_null()) message["d"]["requestData"] = data;
    impl_->write(message.dump());
    return reply_to(7, id);
}

json ObsTestClient::request_batch(const json& requests) {
    std::string id = "t" + std::to_string(next_id_++);
    json message = {{"op", 8}, {"d", {{"requestId", id}, {"executionType", 0}, {"requests", requests}}}};
    impl_->write(message.dump());
    return reply_to(9, id);
}

json ObsTestClient::reply_to(int op, const std::string& id) {
    while (true) {
        json reply = read_message(std::chrono::seconds(30));
        if (reply.value("op", -1) == 5) {
            impl_->pending_events.push_back(reply["d"]);
            continue;
        }
        if (reply.value("op", -1) == op && reply["d"].value("requestId", "") == id) return reply["d"];
    }
}

json ObsTestClient::call(const std::string& type, const json& data) {
    json reply = request(type, data);
    if (!reply["requestStatus"].value("result", false))
        throw std::runtime_error(type + " failed: " + reply["requestStatus"].dump());
    return reply.value("responseData", json::object());
}

std::optional<json> ObsTestClient::wait_event(const std::string& type, std::chrono::milliseconds limit) {
    for (auto it = impl_->pending_events.begin(); it != impl_->pending_events.end(); ++it) {
        if (it->value("eventType", "") == type) {
            json event = *it;
            impl_->pending_events.erase(it);
            return event;
        }
    }
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto text = impl_->read(std::max(left, std::chrono::milliseconds(1)));
        if (!text) return std::nullopt;  // the limit passed; the client stays usable
        json message = json::parse(*text);
        if (message.value("op", -1) == 5 && message["d"].value("eventType", "") == type) return message["d"];
    }
    return std::nullopt;
}

}  // namespace test_support
