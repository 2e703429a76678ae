#pragma once
// A small synchronous obs-websocket 5 client for tests: it looks at OBS independently of the
// code under test (the handshake, one request at a time, events read on demand).
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace test_support {

class ObsTestClient {
public:
    // Connects and identifies; throws when the handshake fails.
    ObsTestClient(int port, const std::string& password, int event_subscriptions = 0);
    ~ObsTestClient();

    // Sends one request and answers the whole RequestResponse "d" object.
    nlohmann::json request(const std::string& type, const nlohmann::json& data = nullptr);
    // Like request, but throws unless requestStatus.result is true; answers responseData.
    nlohmann::json call(const std::string& type, const nlohmann::json& data = nullptr);
    // Sends one request batch, run serially in real time: `requests` holds {requestType,
    // requestData} objects. Answers the whole RequestBatchResponse "d" object.
    nlohmann::json request_batch(const nlohmann::json& requests);
    // The next event of the given type within the limit ("d" object), or none.
    std::optional<nlohmann::json> wait_event(const std::string& type, std::chrono::milliseconds limit);

    int negotiated_rpc_version() const { return rpc_version_; }
    // The connection failed (OBS ended, or a read or write broke off): a new client is needed.
    bool lost() const;

private:
    nlohmann::json read_message(std::chrono::milliseconds limit);
    // The "d" of the reply (op 7 or 9) to the request `id`; events read meanwhile are kept.
    nlohmann::json reply_to(int op, const std::string& id);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int rpc_version_ = 0;
    int next_id_ = 1;
};

// obs-websocket's authentication string for a password, salt and challenge.
std::string obs_auth_string(const std::string& password, const std::string& salt, const std::string& challenge);

}  // namespace test_support
