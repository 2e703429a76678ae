#include "obsws/client.h"

#include "async_queue.h"
#include "obsws/auth.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <charconv>
#include <deque>
#include <map>
#include <mutex>

namespace obsws {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using json = nlohmann::json;
using tcp = asio::ip::tcp;

namespace {

constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

bool is_empty_data(const json& data) { return data.is_null() || (data.is_object() && data.empty()); }

json object_or_empty(const json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || it->is_null()) return json::object();
    return *it;
}

// "29.0.2" -> {29, 0}; none when it doesn't start with a number.
std::optional<Version> leading_version(const std::string& text) {
    Version v;
    const char* p = text.data();
    const char* end = p + text.size();
    auto r = std::from_chars(p, end, v.major);
    if (r.ec != std::errc{}) return std::nullopt;
    if (r.ptr < end && *r.ptr == '.') std::from_chars(r.ptr + 1, end, v.minor);
    return v;
}

std::string fmt_host_error(const ConnectOptions& options, const boost::system::error_code& ec) {
    return "couldn't connect to OBS at " + options.host + ":" + std::to_string(options.port) + ": " + ec.message();
}

bool older(Version found, Version required) {
    return found.major < required.major || (found.major == required.major && found.minor < required.minor);
}

// A request's answer (the "d" of op 7/9) or the fact that it never came. The channel belongs to
// the caller's executor, and only the caller's coroutine owns it: the connection keeps a weak
// reference, so a reply that arrives after the caller's runtime was torn down (and the channel
// with it) finds nobody to hand it to and is dropped.
using Answer = asio::experimental::concurrent_channel<void(boost::system::error_code, json)>;

class Stream final : public EventStream {
public:
    Stream(const asio::any_io_executor& ex, std::size_t capacity) : queue_(ex, capacity) {}
    asio::awaitable<std::optional<Event>> next() override { return queue_.pop(); }
    std::optional<Event> try_next() override { return queue_.try_pop(); }
    std::uint64_t dropped() const override { return queue_.dropped(); }
    korvane::AsyncQueue<Event> queue_;
};

}  // namespace

// The socket side of a client: everything that touches the WebSocket runs on its strand.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(asio::any_io_executor executor)
        : strand_(asio::make_strand(executor)), ws_(strand_) {}

    static asio::awaitable<Reply<void>> handshake_on_strand(std::shared_ptr<Connection> self, ConnectOptions options) {
        co_return co_await self->handshake(options);
    }
    asio::awaitable<Reply<void>> handshake(const ConnectOptions& options);
    asio::awaitable<Reply<json>> read_op(OpCode wanted);
    void start_reading() { asio::co_spawn(strand_, read_loop(shared_from_this()), asio::detached); }

    asio::awaitable<Reply<json>> exchange(OpCode op, json d, std::string request_id);
    asio::awaitable<Reply<void>> reidentify(std::uint32_t subscriptions);
    std::shared_ptr<EventStream> subscribe(std::size_t capacity);

    void close();
    bool is_open() const { return !ended_.load(); }
    std::optional<Error> end_reason() const {
        std::lock_guard lock(mutex_);
        return end_reason_;
    }
    std::string next_id() { return std::to_string(++last_id_); }
    const asio::strand<asio::any_io_executor>& strand() const { return strand_; }

    ServerInfo info;

private:
    static asio::awaitable<void> read_loop(std::shared_ptr<Connection> self);
    static asio::awaitable<void> write_loop(std::shared_ptr<Connection> self);
    void send(std::string text);
    void dispatch(const std::string& text);
    void end(Error reason);
    Error connection_error(const boost::system::error_code& ec) const;

    asio::strand<asio::any_io_executor> strand_;
    websocket::stream<beast::tcp_stream> ws_;

    // Strand only.
    std::deque<std::string> outbox_;
    bool writing_ = false;

    mutable std::mutex mutex_;  // guards what callers on other threads touch
    std::map<std::string, std::weak_ptr<Answer>> pending_;
    std::deque<std::weak_ptr<Answer>> identify_waiters_;
    std::vector<std::weak_ptr<Stream>> streams_;
    std::optional<Error> end_reason_;

    std::atomic<bool> ended_ = false;
    bool identified_ = false;  // strand only
    std::atomic<std::uint64_t> last_id_ = 0;
};

Error Connection::connection_error(const boost::system::error_code& ec) const {
    if (ec == websocket::error::closed) {
        auto reason = ws_.reason();
        return Error::closed(reason.code, std::string(reason.reason.c_str()));
    }
    if (ec == beast::error::timeout) return Error::timeout("waiting for OBS's WebSocket handshake");
    if (identified_) return Error::transport("lost the connection to OBS (" + ec.message() + ")");
    return Error::transport("the connection to OBS failed: " + ec.message());
}

asio::awaitable<Reply<void>> Connection::handshake(const ConnectOptions& options) {
    auto& socket = beast::get_lowest_layer(ws_);
    tcp::resolver resolver(strand_);
    socket.expires_after(options.connect_timeout);
    auto [rec, endpoints] = co_await resolver.async_resolve(options.host, std::to_string(options.port), use_tuple);
    if (rec) co_return failed(Error::transport(fmt_host_error(options, rec)));
    auto [cec, endpoint] = co_await socket.async_connect(endpoints, use_tuple);
    if (cec == beast::error::timeout) co_return failed(Error::timeout("connecting to OBS"));
    if (cec) co_return failed(Error::transport(fmt_host_error(options, cec)));

    // The handshake, Hello, Identify and Identified all fall under one deadline.
    socket.expires_after(options.handshake_timeout);
    ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
        req.set(beast::http::field::sec_websocket_protocol, std::string(subprotocol));
    }));
    std::string host_header = options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    host_header += ":" + std::to_string(options.port);
    auto [hec] = co_await ws_.async_handshake(host_header, "/", use_tuple);
    if (hec) co_return failed(connection_error(hec));
    ws_.text(true);

    auto hello = co_await read_op(OpCode::Hello);
    if (!hello) co_return failed(hello.error());
    info.obs_websocket_version = hello->value("obsWebSocketVersion", "");

    json identify = {{"rpcVersion", rpc_version}, {"eventSubscriptions", options.event_subscriptions}};
    if (auto auth = hello->find("authentication"); auth != hello->end() && auth->is_object()) {
        identify["authentication"] =
            auth_string(options.password, auth->value("salt", ""), auth->value("challenge", ""));
    }
    json message = {{"op", static_cast<int>(OpCode::Identify)}, {"d", std::move(identify)}};
    std::string text = message.dump();
    auto [wec, wn] = co_await ws_.async_write(asio::buffer(text), use_tuple);
    if (wec) co_return failed(connection_error(wec));

    auto identified = co_await read_op(OpCode::Identified);
    if (!identified) co_return failed(identified.error());
    info.negotiated_rpc_version = identified->value("negotiatedRpcVersion", 0);
    if (info.negotiated_rpc_version != rpc_version) {
        Error e;
        e.kind = Error::Kind::RpcMismatch;
        e.wanted_rpc = rpc_version;
        e.offered_rpc = info.negotiated_rpc_version;
        co_return failed(std::move(e));
    }
    socket.expires_never();
    identified_ = true;
    co_return Reply<void>{};
}

asio::awaitable<Reply<json>> Connection::read_op(OpCode wanted) {
    beast::flat_buffer buffer;
    for (;;) {
        buffer.clear();
        auto [ec, n] = co_await ws_.async_read(buffer, use_tuple);
        if (ec) co_return failed(connection_error(ec));
        json message = json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
        if (message.is_discarded() || !message.is_object() || !message.contains("op") || !message["op"].is_number_integer())
            co_return failed(Error::decode("not an obs-websocket message"));
        if (message["op"].get<int>() != static_cast<int>(wanted)) continue;
        co_return object_or_empty(message, "d");
    }
}

asio::awaitable<void> Connection::read_loop(std::shared_ptr<Connection> self) {
    beast::flat_buffer buffer;
    for (;;) {
        auto [ec, n] = co_await self->ws_.async_read(buffer, use_tuple);
        if (ec) {
            self->end(self->connection_error(ec));
            // The peer is gone: the socket closes now, not when the last holder of this
            // client lets go (until then it would sit in CLOSE-WAIT).
            beast::error_code ignored;
            beast::get_lowest_layer(self->ws_).socket().close(ignored);
            co_return;
        }
        self->dispatch(beast::buffers_to_string(buffer.data()));
        buffer.consume(buffer.size());
    }
}

void Connection::dispatch(const std::string& text) {
    json message = json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return;
    auto op = message.value("op", -1);
    json d = object_or_empty(message, "d");
    switch (static_cast<OpCode>(op)) {
        case OpCode::RequestResponse:
        case OpCode::RequestBatchResponse: {
            auto id_it = d.find("requestId");
            if (id_it == d.end() || !id_it->is_string()) return;
            std::weak_ptr<Answer> answer;
            {
                std::lock_guard lock(mutex_);
                auto it = pending_.find(id_it->get<std::string>());
                if (it == pending_.end()) return;  // its caller gave up: a late reply
                answer = std::move(it->second);
                pending_.erase(it);
            }
            if (auto waiting = answer.lock()) waiting->try_send(boost::system::error_code{}, std::move(d));
            return;
        }
        case OpCode::Identified: {
            std::weak_ptr<Answer> answer;
            {
                std::lock_guard lock(mutex_);
                if (identify_waiters_.empty()) return;
                answer = std::move(identify_waiters_.front());
                identify_waiters_.pop_front();
            }
            if (auto waiting = answer.lock()) waiting->try_send(boost::system::error_code{}, std::move(d));
            return;
        }
        case OpCode::Event: {
            Event event;
            event.type = d.value("eventType", "");
            event.intent = d.value("eventIntent", 0u);
            event.data = object_or_empty(d, "eventData");
            std::lock_guard lock(mutex_);
            std::erase_if(streams_, [&](const std::weak_ptr<Stream>& weak) {
                auto stream = weak.lock();
                if (!stream) return true;
                stream->queue_.push(event);
                return false;
            });
            return;
        }
        default:
            return;
    }
}

void Connection::end(Error reason) {
    std::map<std::string, std::weak_ptr<Answer>> pending;
    std::deque<std::weak_ptr<Answer>> waiters;
    std::vector<std::weak_ptr<Stream>> streams;
    {
        std::lock_guard lock(mutex_);
        if (ended_.exchange(true)) return;
        end_reason_ = std::move(reason);
        pending.swap(pending_);
        waiters.swap(identify_waiters_);
        streams.swap(streams_);
    }
    for (auto& [id, answer] : pending)
        if (auto waiting = answer.lock()) waiting->try_send(asio::error::connection_aborted, json());
    for (auto& answer : waiters)
        if (auto waiting = answer.lock()) waiting->try_send(asio::error::connection_aborted, json());
    for (auto& weak : streams)
        if (auto stream = weak.lock()) stream->queue_.close();
}

void Connection::send(std::string text) {
    asio::post(strand_, [self = shared_from_this(), text = std::move(text)]() mutable {
        if (self->ended_) return;
        self->outbox_.push_back(std::move(text));
        if (!self->writing_) {
            self->writing_ = true;
            asio::co_spawn(self->strand_, write_loop(self), asio::detached);
        }
    });
}

asio::awaitable<void> Connection::write_loop(std::shared_ptr<Connection> self) {
    while (!self->outbox_.empty() && !self->ended_) {
        auto [ec, n] = co_await self->ws_.async_write(asio::buffer(self->outbox_.front()), use_tuple);
        if (ec) {
            self->outbox_.clear();
            self->end(self->connection_error(ec));
            break;
        }
        self->outbox_.pop_front();
    }
    self->outbox_.clear();
    self->writing_ = false;
}

asio::awaitable<Reply<json>> Connection::exchange(OpCode op, json d, std::string request_id) {
    // A caller cancelled before this point (its job ran out of time) sends nothing more.
    auto state = co_await asio::this_coro::cancellation_state;
    if (state.cancelled() != asio::cancellation_type::none) throw boost::system::system_error(asio::error::operation_aborted);

    auto executor = co_await asio::this_coro::executor;
    auto answer = std::make_shared<Answer>(executor, 1);
    {
        std::lock_guard lock(mutex_);
        if (ended_) co_return failed(end_reason_.value_or(Error::closed(0, "")));
        if (op == OpCode::Reidentify) identify_waiters_.push_back(answer);
        else pending_.emplace(request_id, answer);
    }
    json message = {{"op", static_cast<int>(op)}, {"d", std::move(d)}};
    send(message.dump());

    auto [ec, reply] = co_await answer->async_receive(use_tuple);
    if (ec == asio::error::connection_aborted) co_return failed(end_reason().value_or(Error::closed(0, "")));
    if (ec) {
        std::lock_guard lock(mutex_);
        if (op == OpCode::Reidentify)
            std::erase_if(identify_waiters_, [&](const std::weak_ptr<Answer>& w) { return w.lock() == answer; });
        else pending_.erase(request_id);
        throw boost::system::system_error(asio::error::operation_aborted);
    }
    co_return reply;
}

std::shared_ptr<EventStream> Connection::subscribe(std::size_t capacity) {
    auto stream = std::make_shared<Stream>(strand_, capacity);
    std::lock_guard lock(mutex_);
    if (ended_) stream->queue_.close();
    else streams_.push_back(stream);
    return stream;
}

void Connection::close() {
    asio::post(strand_, [self = shared_from_this()] {
        if (self->ended_) return;
        self->end(Error::closed(1000, "closed by Korvane"));
        self->ws_.async_close(websocket::close_code::normal, [self](const boost::system::error_code&) {
            beast::get_lowest_layer(self->ws_).close();
        });
    });
}

// ---- Client --------------------------------------------------------------------------------

namespace {

Reply<json> response_of(const std::string& type, const json& d) {
    auto status = object_or_empty(d, "requestStatus");
    if (status.value("result", false)) return object_or_empty(d, "responseData");
    return failed(Error::refused(type, status.value("code", 0), status.value("comment", "")));
}

}  // namespace

asio::awaitable<Reply<std::shared_ptr<Client>>> Client::connect(asio::any_io_executor executor, ConnectOptions options) {
    auto connection = std::make_shared<Connection>(executor);
    auto shaken = co_await asio::co_spawn(connection->strand(), Connection::handshake_on_strand(connection, options),
                                          asio::use_awaitable);
    if (!shaken) co_return failed(shaken.error());
    connection->start_reading();
    auto client = std::make_shared<Client>(connection);

    if (options.check_versions) {
        auto version = co_await client->call("GetVersion");
        if (!version) co_return failed(version.error());
        connection->info.obs_version = version->value("obsVersion", "");
        auto ws_version = version->value("obsWebSocketVersion", connection->info.obs_websocket_version);
        auto too_old = [](Error::Kind kind, const std::string& found, Version required) {
            Error e;
            e.kind = kind;
            e.version = found;
            e.required_major = required.major;
            e.required_minor = required.minor;
            return e;
        };
        auto obs = leading_version(connection->info.obs_version);
        if (obs && older(*obs, min_obs_version))
            co_return failed(too_old(Error::Kind::ObsTooOld, connection->info.obs_version, min_obs_version));
        auto ws = leading_version(ws_version);
        if (ws && older(*ws, min_websocket_version))
            co_return failed(too_old(Error::Kind::WebSocketTooOld, ws_version, min_websocket_version));
    }
    co_return client;
}

Client::Client(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

Client::~Client() { connection_->close(); }

asio::awaitable<Reply<json>> Client::call(std::string type, json data) {
    auto id = connection_->next_id();
    json d = {{"requestType", type}, {"requestId", id}};
    if (!is_empty_data(data)) d["requestData"] = std::move(data);
    auto answer = co_await connection_->exchange(OpCode::Request, std::move(d), id);
    if (!answer) co_return failed(answer.error());
    co_return response_of(type, *answer);
}

asio::awaitable<Reply<json>> Client::call_vendor(std::string vendor, std::string type, json data) {
    json request = {{"vendorName", std::move(vendor)}, {"requestType", std::move(type)}};
    if (!is_empty_data(data)) request["requestData"] = std::move(data);
    auto reply = co_await call("CallVendorRequest", std::move(request));
    if (!reply) co_return failed(reply.error());
    co_return object_or_empty(*reply, "responseData");
}

asio::awaitable<Reply<std::vector<BatchResult>>> Client::call_batch(std::vector<BatchRequest> requests, BatchOptions options) {
    auto id = connection_->next_id();
    json list = json::array();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        json r = {{"requestType", requests[i].type}, {"requestId", std::to_string(i)}};
        if (!is_empty_data(requests[i].data)) r["requestData"] = std::move(requests[i].data);
        list.push_back(std::move(r));
    }
    json d = {{"requestId", id},
              {"haltOnFailure", options.halt_on_failure},
              {"executionType", static_cast<int>(options.execution)},
              {"requests", std::move(list)}};
    auto answer = co_await connection_->exchange(OpCode::RequestBatch, std::move(d), id);
    if (!answer) co_return failed(answer.error());
    auto results = answer->find("results");
    if (results == answer->end() || !results->is_array()) co_return failed(Error::decode("a batch reply without results"));
    std::vector<BatchResult> out;
    for (const auto& r : *results) {
        if (!r.is_object()) continue;
        auto type = r.value("requestType", "");
        out.push_back({type, response_of(type, r)});
    }
    co_return out;
}

asio::awaitable<Reply<void>> Client::reidentify(std::uint32_t event_subscriptions) {
    json d = {{"eventSubscriptions", event_subscriptions}};
    auto answer = co_await connection_->exchange(OpCode::Reidentify, std::move(d), "");
    if (!answer) co_return failed(answer.error());
    co_return Reply<void>{};
}

std::shared_ptr<EventStream> Client::events(std::size_t capacity) { return connection_->subscribe(capacity); }
const ServerInfo& Client::info() const { return connection_->info; }
bool Client::is_open() const { return connection_->is_open(); }
std::optional<Error> Client::end_reason() const { return connection_->end_reason(); }
void Client::close() { connection_->close(); }

}  // namespace obsws
