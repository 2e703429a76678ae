#pragma once
// Our obs-websocket 5 client. One Client is one identified connection to OBS; share it as
// std::shared_ptr<Client> and call it from any thread or coroutine: requests are matched to
// replies by requestId (OBS answers out of order), many may be in flight at once, and a request
// whose caller is cancelled (an Asio cancellation slot, e.g. `call(...) || timer`) is dropped
// together with its late reply. A request that finds its coroutine already cancelled is never
// sent. Cancellation ends the call with boost::system::system_error(operation_aborted), as
// Asio's own operations do, so a cancelled job unwinds without sending or reporting anything
// more. The connection closes when the last Client reference goes. Requests that change an
// input's settings or send it a media action wait for that input's turn (media_turns.h).
#include "obsws/error.h"
#include "obsws/protocol.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obsws {

struct ConnectOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 4455;
    std::string password;
    std::uint32_t event_subscriptions = subscription::none;
    std::chrono::milliseconds connect_timeout{30'000};   // resolving and the TCP connection
    std::chrono::milliseconds handshake_timeout{5'000};  // WebSocket upgrade through Identified
    bool check_versions = true;                          // refuse OBS or obs-websocket older than the minimums
};

struct Version {
    int major = 0;
    int minor = 0;
};
// The oldest OBS Studio and obs-websocket this client works with (Debian 12's OBS 29.0 carries
// obs-websocket 5.1).
inline constexpr Version min_obs_version{29, 0};
inline constexpr Version min_websocket_version{5, 1};

// What OBS told about itself while connecting.
struct ServerInfo {
    std::string obs_websocket_version;  // from Hello
    std::string obs_version;            // from GetVersion (empty when versions are not checked)
    int negotiated_rpc_version = 0;     // from Identified
};

// One event (op 5). Vendor events have type "VendorEvent" and data {vendorName, eventType, eventData}.
struct Event {
    std::string type;
    std::uint32_t intent = 0;
    nlohmann::json data = nlohmann::json::object();
};

// The events of a connection, from the moment of subscribing. The buffer holds `capacity`
// events; when the reader falls behind the oldest are dropped (and counted). The stream ends
// (next() answers none) once the connection has closed and the buffer is read.
class EventStream {
public:
    virtual ~EventStream() = default;
    virtual boost::asio::awaitable<std::optional<Event>> next() = 0;
    virtual std::optional<Event> try_next() = 0;
    virtual std::uint64_t dropped() const = 0;
};

struct BatchRequest {
    std::string type;
    nlohmann::json data = nullptr;  // left out of the message when null or an empty object
    // The batch's variables: fields of `data` taken from variables an earlier request of the
    // batch set ({"field": "variable"}), and variables set from this one's reply ({"variable":
    // "field"}). A field whose variable was never set stays as `data` has it.
    nlohmann::json input_variables = nullptr;
    nlohmann::json output_variables = nullptr;
};

struct BatchResult {
    std::string type;
    Reply<nlohmann::json> reply;  // responseData (an empty object when OBS sent none) or the refusal
};

struct BatchOptions {
    bool halt_on_failure = false;
    BatchExecution execution = BatchExecution::SerialRealtime;
};

class Connection;
class MediaTurns;

class Client {
public:
    // Connects, reads Hello, identifies (with the password when OBS asks for one) and, unless
    // told not to, checks OBS's versions. The connection runs on a strand of `executor`; a caller
    // on that runtime goes on in the thread that read its reply, one elsewhere is posted to.
    static boost::asio::awaitable<Reply<std::shared_ptr<Client>>> connect(boost::asio::any_io_executor executor,
                                                                          ConnectOptions options);

    explicit Client(std::shared_ptr<Connection> connection);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // One request. Answers responseData (an empty object when OBS sent none). Empty request data
    // (null or {}) is left out of the message: obs-websocket 5.1 refuses some requests with an
    // empty requestData object. A request longer than obs-websocket takes (`longest_message`)
    // is never sent and fails alone (Error::Kind::TooLarge); so does such a batch.
    boost::asio::awaitable<Reply<nlohmann::json>> call(std::string type, nlohmann::json data = nullptr);

    // CallVendorRequest to `vendor`; answers the vendor's own responseData (an empty object
    // when it sent none).
    boost::asio::awaitable<Reply<nlohmann::json>> call_vendor(std::string vendor, std::string type,
                                                              nlohmann::json data = nullptr);
    // The same with the request data already written as the text of a JSON object ("" or "{}"
    // for none), for the on-air path, where building and printing a tree costs more than the
    // request itself.
    boost::asio::awaitable<Reply<nlohmann::json>> call_vendor_text(std::string vendor, std::string type,
                                                                   std::string data_text);

    // A request batch (op 8): one result per request that OBS ran, in request order (with
    // halt_on_failure OBS stops at the first refusal and sends no results for the rest).
    boost::asio::awaitable<Reply<std::vector<BatchResult>>> call_batch(std::vector<BatchRequest> requests,
                                                                       BatchOptions options = {});

    // Changes the event subscriptions (op 3) and waits for OBS to confirm (op 2).
    boost::asio::awaitable<Reply<void>> reidentify(std::uint32_t event_subscriptions);

    // Subscribes to the events from now on.
    std::shared_ptr<EventStream> events(std::size_t capacity = 100);

    const ServerInfo& info() const;
    // A number no other connection of this process has: what belongs to one connection (the
    // locks its jobs share) is found by it.
    std::uint64_t serial() const;
    bool is_open() const;
    // Requests whose caller stopped waiting (cancelled: its job ran out of time) and that OBS has
    // not answered yet: OBS may still be carrying them out.
    std::size_t abandoned_requests() const;
    // Those counted no more (their answers are not waited for any longer).
    void forget_abandoned_requests();
    // When the oldest request whose caller still waits for OBS's answer went out; none while no
    // caller waits.
    std::optional<std::chrono::steady_clock::time_point> oldest_unanswered() const;
    // Why the connection ended; none while it is open.
    std::optional<Error> end_reason() const;
    // Closes the connection (a normal close); pending requests fail, event streams end.
    void close();

private:
    boost::asio::awaitable<Reply<nlohmann::json>> send(std::string type, nlohmann::json data);
    boost::asio::awaitable<Reply<std::vector<BatchResult>>> send_batch(std::vector<BatchRequest> requests,
                                                                       BatchOptions options);
    std::shared_ptr<Connection> connection_;
    // Settings changes and media actions of one input take turns (media_turns.h).
    std::shared_ptr<MediaTurns> media_turns_;
};

}  // namespace obsws
