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

struct ObsTestClient::Impl {
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};
    std::deque<json> pending_events;
};

ObsTestClient::ObsTestClient(int port, const std::string& password, int event_subscriptions)
    : impl_(std::make_unique<Impl>()) {
    auto& ws = impl_->ws;
    beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(ws).connect(
        asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
        req.set(beast::http::field::sec_websocket_protocol, "obswebsocket.json");
    }));
    ws.handshake("127.0.0.1:" + std::to_string(port), "/");
    json hello = read_message(std::chrono::seconds(10));
    if (hello.value("op", -1) != 0) throw std::runtime_error("expected Hello, got " + hello.dump());
    json identify = {{"op", 1}, {"d", {{"rpcVersion", 1}, {"eventSubscriptions", event_subscriptions}}}};
    if (hello["d"].contains("authentication")) {
        const auto& auth = hello["d"]["authentication"];
        identify["d"]["authentication"] =
            obs_auth_string(password, auth["salt"].get<std::string>(), auth["challenge"].get<std::string>());
    }
    ws.write(asio::buffer(identify.dump()));
    json identified = read_message(std::chrono::seconds(10));
    if (identified.value("op", -1) != 2) throw std::runtime_error("expected Identified, got " + identified.dump());
    rpc_version_ = identified["d"].value("negotiatedRpcVersion", 0);
}

ObsTestClient::~ObsTestClient() {
    beast::error_code ec;
    beast::get_lowest_layer(impl_->ws).expires_after(std::chrono::seconds(2));
    impl_->ws.close(websocket::close_code::normal, ec);
}

json ObsTestClient::read_message(std::chrono::milliseconds limit) {
    beast::flat_buffer buffer;
    beast::get_lowest_layer(impl_->ws).expires_after(limit);
    impl_->ws.read(buffer);
    return json::parse(beast::buffers_to_string(buffer.data()));
}

json ObsTestClient::request(const std::string& type, const json& data) {
    std::string id = "t" + std::to_string(next_id_++);
    json message = {{"op", 6}, {"d", {{"requestType", type}, {"requestId", id}}}};
    if (!data.is_null()) message["d"]["requestData"] = data;
    impl_->ws.write(asio::buffer(message.dump()));
    while (true) {
        json reply = read_message(std::chrono::seconds(30));
        if (reply.value("op", -1) == 5) {
            impl_->pending_events.push_back(reply["d"]);
            continue;
        }
        if (reply.value("op", -1) == 7 && reply["d"].value("requestId", "") == id) return reply["d"];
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
        json message;
        try {
            message = read_message(std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()));
        } catch (const std::exception&) {
            return std::nullopt;  // timed out (the stream is unusable afterwards)
        }
        if (message.value("op", -1) == 5 && message["d"].value("eventType", "") == type) return message["d"];
    }
    return std::nullopt;
}

}  // namespace test_support
