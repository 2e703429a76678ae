#pragma once
// A scriptable obs-websocket 5 server on 127.0.0.1 for what a real OBS can't be made to do on
// demand: never answer, answer late or out of order, close in the middle of a request, refuse a
// password. It speaks the protocol as obs-websocket 5.1 does (Hello with a challenge when a
// password is set, close code 4009 on a wrong one, Identified, Reidentify, requests, batches,
// CallVendorRequest with its 403 for an empty requestData and 600 for an unknown vendor, events
// filtered by the session's subscriptions) and records every request in arrival order.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct FakeReply {
    int status = 100;
    std::string comment;
    nlohmann::json data = nullptr;            // responseData, left out when null
    std::chrono::milliseconds delay{0};       // answer this much later; others are answered meanwhile
    bool never = false;                       // never answer
    bool close = false;                       // close the connection (code 1011) instead of answering

    static FakeReply ok(nlohmann::json data = nullptr);
    static FakeReply refused(int status, std::string comment);
    static FakeReply never_answer();
    static FakeReply close_connection();
    FakeReply after(std::chrono::milliseconds d) const;
};

struct ReceivedRequest {
    std::string type;
    nlohmann::json data;  // requestData, null when it was left out
    std::chrono::steady_clock::time_point at;
    std::uint64_t batch = 0;  // for a member of a request batch, the batch's number (from 1); else 0
};

class FakeObsServer {
public:
    using Handler = std::function<FakeReply(const nlohmann::json& request_data)>;

    struct Options {
        std::string password;  // empty: no authentication
        std::string obs_version = "29.0.2";
        std::string websocket_version = "5.1.0";
        int negotiated_rpc_version = 1;
    };

    FakeObsServer();
    explicit FakeObsServer(Options options);
    ~FakeObsServer();

    std::uint16_t port() const;

    // The answer to a request type (replacing an earlier one). GetVersion answers like OBS 29
    // unless replaced; a type without a handler is refused with 204 as OBS does.
    void on(const std::string& type, Handler handler);
    // The answer of a vendor's request to CallVendorRequest (its "responseData").
    void on_vendor(const std::string& vendor, const std::string& type, Handler handler);

    // Every request so far (batch members included), in arrival order.
    std::vector<ReceivedRequest> requests() const;
    std::vector<std::string> request_types() const;
    std::vector<ReceivedRequest> requests_of(const std::string& type) const;
    void clear_requests();
    // Waits until at least n requests of the type arrived (any type when empty).
    bool wait_for_requests(std::size_t n, std::chrono::milliseconds limit, const std::string& type = {}) const;
    // Waits until at least n requests of the type were answered: their replies are queued on
    // their connection ahead of any later reply.
    bool wait_for_replies(std::size_t n, std::chrono::milliseconds limit, const std::string& type) const;

    // Sends an event to every identified session subscribed to `intent`.
    void emit_event(const std::string& type, nlohmann::json data, std::uint32_t intent);
    // Closes every session with the close code.
    void close_sessions(int code, const std::string& reason);
    std::size_t identified_sessions() const;
    std::uint32_t last_subscriptions() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace test_support
