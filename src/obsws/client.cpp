#include "obsws/client.h"

#include "base/async_queue.h"
#include "json/writer.h"
#include "obsws/auth.h"
#include "obsws/media_turns.h"
#include "obsws/request_tap.h"

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <deque>
#include <map>
#include <set>
#include <mutex>

namespace obsws {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using json = nlohmann::json;
using tcp = asio::ip::tcp;

namespace {

constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t request_write_buffer_bytes = 64 * 1024;

bool is_empty_data(const json& data) { return data.is_null() || (data.is_object() && data.empty()); }

// OBS's server leaves Nagle's algorithm on, so an answer that follows an event it has just sent
// waits until the event is acknowledged, and Linux holds back the acknowledgement of data that
// needs no answer for up to 40 ms: a request could take 40 ms longer than OBS took. The kernel
// falls back to delayed acknowledgements by itself, so this is asked again each time.
void acknowledge_at_once(tcp::socket& socket) {
#ifdef TCP_QUICKACK
    const int on = 1;
    ::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    (void)socket;
#endif
}

// The member `key` taken out of `message` (an empty object when it is missing or null): replies
// and events hand their data on without copying it.
json take_object(json& message, const char* key) {
    auto it = message.find(key);
    if (it == message.end() || it->is_null()) return json::object();
    return std::move(*it);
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

// `text` as a JSON string, as nlohmann writes it. Request types and ids are ASCII, which the
// project's writer escapes the same way; anything else goes through nlohmann, which refuses
// text that is not UTF-8.
void append_json_string(std::string& out, const std::string& text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        ::json::append_string(out, text);
    else
        out += nlohmann::json(text).dump();
}

// A message {"d": d, "op": op} as text, the members in nlohmann's (sorted) order.
std::string message_text(OpCode op, const json& d) {
    return R"({"d":)" + d.dump() + R"(,"op":)" + std::to_string(static_cast<int>(op)) + "}";
}

// A request (op 6) as text, written straight rather than through a JSON tree (the same bytes
// that tree would dump to): the small requests the App sends most are otherwise dominated by
// building and printing it.
std::string request_text(const std::string& type, const std::string& id, const json& data) {
    std::string text;
    text.reserve(64 + type.size() + id.size());
    text += R"({"d":{)";
    if (!is_empty_data(data)) {
        text += R"("requestData":)";
        text += data.dump();
        text += ',';
    }
    text += R"("requestId":)";
    append_json_string(text, id);
    text += R"(,"requestType":)";
    append_json_string(text, type);
    text += R"(},"op":)";
    text += std::to_string(static_cast<int>(OpCode::Request));
    text += '}';
    return text;
}

// A CallVendorRequest (op 6) as text, written straight as request_text writes a request.
// `data_text` is the vendor's request data as the text of a JSON object; empty for none.
std::string vendor_request_text(const std::string& vendor, const std::string& type, const std::string& id,
                                std::string_view data_text) {
    std::string text;
    text.reserve(128 + vendor.size() + type.size() + id.size() + data_text.size());
    text += R"({"d":{"requestData":{)";
    if (!data_text.empty()) {
        text += R"("requestData":)";
        text += data_text;
        text += ',';
    }
    text += R"("requestType":)";
    append_json_string(text, type);
    text += R"(,"vendorName":)";
    append_json_string(text, vendor);
    text += R"(},"requestId":)";
    append_json_string(text, id);
    text += R"(,"requestType":"CallVendorRequest"},"op":)";
    text += std::to_string(static_cast<int>(OpCode::Request));
    text += '}';
    return text;
}

// A message as nlohmann reads it straight from the receive buffer.
json parse_message(const beast::flat_buffer& buffer) {
    auto data = buffer.data();
    const char* text = static_cast<const char*>(data.data());
    return json::parse(text, text + data.size(), nullptr, false);
}

using AnswerHandler = asio::any_completion_handler<void(boost::system::error_code, json)>;

// How the answer of a caller on another runtime travels. The channel belongs to the caller's
// coroutine: the connection keeps a weak reference, so a reply that arrives after the caller's
// runtime was torn down (and the channel with it) finds nobody to hand it to and is dropped.
using Relay = asio::experimental::concurrent_channel<void(boost::system::error_code, json)>;

// A caller waiting for the answer to its request (the "d" of op 2, 7 or 9). A caller on the
// connection's own runtime waits with its handler, which lives and dies with that runtime as
// the connection does; any other waits on a relay.
struct Waiter {
    AnswerHandler handler;
    asio::any_io_executor executor;
    std::weak_ptr<Relay> relay;
};

class Stream final : public EventStream {
public:
    Stream(const asio::any_io_executor& ex, std::size_t capacity) : queue_(ex, capacity) {}
    asio::awaitable<std::optional<Event>> next() override { return queue_.pop(); }
    std::optional<Event> try_next() override { return queue_.try_pop(); }
    std::uint64_t dropped() const override { return queue_.dropped(); }
    korvane::AsyncQueue<Event> queue_;
};

}  // namespace

// The socket side of a client. Everything that touches the WebSocket or the waiting callers runs
// on its strand. A reply is handed to its caller from the strand with dispatch: a caller on the
// same runtime goes on in the thread that read the reply, with no other thread woken.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(asio::any_io_executor executor)
        : context_(asio::query(executor, asio::execution::context)), strand_(asio::make_strand(executor)), ws_(strand_) {}

    static asio::awaitable<Reply<void>> handshake_on_strand(std::shared_ptr<Connection> self, ConnectOptions options) {
        co_return co_await self->handshake(options);
    }
    asio::awaitable<Reply<void>> handshake(const ConnectOptions& options);
    asio::awaitable<Reply<json>> read_op(OpCode wanted);
    void start_reading() { asio::co_spawn(strand_, read_loop(shared_from_this()), asio::detached); }

    // Sends `text` (a message of `op` carrying `request_id`) and waits for its answer.
    asio::awaitable<Reply<json>> exchange(OpCode op, std::string text, std::string request_id);
    std::shared_ptr<EventStream> subscribe(std::size_t capacity);

    void close();
    bool is_open() const { return !ended_.load(); }
    std::size_t abandoned() const { return abandoned_count_.load(); }
    void forget_abandoned() {
        asio::post(strand_, [self = shared_from_this()] {
            self->abandoned_.clear();
            self->abandoned_count_ = 0;
        });
    }
    std::optional<Error> end_reason() const {
        std::lock_guard lock(mutex_);
        return end_reason_;
    }
    std::optional<std::chrono::steady_clock::time_point> oldest_wait() const {
        std::lock_guard lock(mutex_);
        std::optional<std::chrono::steady_clock::time_point> oldest;
        for (const auto& [id, since] : waiting_since_)
            if (!oldest || since < *oldest) oldest = since;
        return oldest;
    }
    std::string next_id() { return std::to_string(++last_id_); }
    const std::uint64_t serial = next_serial();
    const asio::strand<asio::any_io_executor>& strand() const { return strand_; }

    ServerInfo info;

private:
    static std::uint64_t next_serial() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    static asio::awaitable<void> read_loop(std::shared_ptr<Connection> self);
    void wait_for_answer(OpCode op, std::string id, std::string text, Waiter waiter);
    void give_up_waiting(const std::string& id);
    static void answer(Waiter waiter, boost::system::error_code ec, json d);
    void send(std::string text);
    void write_front();
    // While a caller waits for an answer, what OBS sends is acknowledged at once.
    void hurry_answers() {
        if (!pending_.empty() || !identify_waiters_.empty()) acknowledge_at_once(beast::get_lowest_layer(ws_).socket());
    }
    void dispatch(const beast::flat_buffer& buffer);
    // The request went out to OBS, whose answer it waits for now; its wait ended.
    void note_wait(const std::string& id) {
        std::lock_guard lock(mutex_);
        waiting_since_.emplace(id, std::chrono::steady_clock::now());
    }
    void end_wait(const std::string& id) {
        std::lock_guard lock(mutex_);
        waiting_since_.erase(id);
    }
    void publish(Event event);
    void end(Error reason);
    Error connection_error(const boost::system::error_code& ec) const;

    asio::execution_context& context_;
    asio::strand<asio::any_io_executor> strand_;
    websocket::stream<beast::tcp_stream> ws_;

    // Strand only.
    std::deque<std::string> outbox_;  // the front is being written while writing_
    bool writing_ = false;
    std::map<std::string, Waiter> pending_;                      // by requestId
    std::set<std::string> abandoned_;  // requests whose caller gave up, OBS's answer still to come
    std::deque<std::pair<std::string, Waiter>> identify_waiters_;  // in sending order
    bool identified_ = false;

    mutable std::mutex mutex_;  // guards what callers on other threads touch
    std::vector<std::weak_ptr<Stream>> streams_;
    std::optional<Error> end_reason_;
    std::map<std::string, std::chrono::steady_clock::time_point> waiting_since_;  // pending_'s, by requestId

    std::atomic<bool> ended_ = false;
    std::atomic<std::size_t> abandoned_count_ = 0;  // abandoned_'s size, for callers elsewhere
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
    // Requests are small and each waits for its answer: send them at once.
    boost::system::error_code nodelay_ec;
    socket.socket().set_option(tcp::no_delay(true), nodelay_ec);

    // The handshake, Hello, Identify and Identified all fall under one deadline.
    socket.expires_after(options.handshake_timeout);
    ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
        req.set(beast::http::field::sec_websocket_protocol, std::string(subprotocol));
    }));
    // A client masks what it sends through this buffer, one write per buffer's worth: at the
    // 4 KiB default a batch of a show's inputs or stills went out in a write each 4 KiB.
    ws_.write_buffer_bytes(request_write_buffer_bytes);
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
        json message = parse_message(buffer);
        if (message.is_discarded() || !message.is_object() || !message.contains("op") || !message["op"].is_number_integer())
            co_return failed(Error::decode("not an obs-websocket message"));
        if (message["op"].get<int>() != static_cast<int>(wanted)) continue;
        co_return take_object(message, "d");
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
        self->dispatch(buffer);
        buffer.consume(buffer.size());
        self->hurry_answers();
    }
}

void Connection::dispatch(const beast::flat_buffer& buffer) {
    json message = parse_message(buffer);
    if (message.is_discarded() || !message.is_object()) return;
    auto op = message.value("op", -1);
    json d = take_object(message, "d");
    switch (static_cast<OpCode>(op)) {
        case OpCode::RequestResponse:
        case OpCode::RequestBatchResponse: {
            auto id_it = d.find("requestId");
            if (id_it == d.end() || !id_it->is_string()) return;
            auto it = pending_.find(id_it->get_ref<const std::string&>());
            if (it == pending_.end()) {  // its caller gave up: a late reply
                if (abandoned_.erase(id_it->get_ref<const std::string&>()) != 0) abandoned_count_ = abandoned_.size();
                return;
            }
            Waiter waiter = std::move(it->second);
            end_wait(it->first);
            pending_.erase(it);
            answer(std::move(waiter), {}, std::move(d));
            return;
        }
        case OpCode::Identified: {
            if (identify_waiters_.empty()) return;
            Waiter waiter = std::move(identify_waiters_.front().second);
            identify_waiters_.pop_front();
            answer(std::move(waiter), {}, std::move(d));
            return;
        }
        case OpCode::Event: {
            Event event;
            event.type = d.value("eventType", "");
            event.intent = d.value("eventIntent", 0u);
            event.data = take_object(d, "eventData");
            // Queued before the next message is read: a caller answered after this event
            // finds it in its stream.
            publish(std::move(event));
            return;
        }
        default:
            return;
    }
}

void Connection::publish(Event event) {
    std::vector<std::shared_ptr<Stream>> live;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(streams_, [&](const std::weak_ptr<Stream>& weak) {
            auto stream = weak.lock();
            if (!stream) return true;
            live.push_back(std::move(stream));
            return false;
        });
    }
    for (std::size_t i = 0; i + 1 < live.size(); ++i) live[i]->queue_.push(event);
    if (!live.empty()) live.back()->queue_.push(std::move(event));
}

void Connection::answer(Waiter waiter, boost::system::error_code ec, json d) {
    if (!waiter.handler) {
        if (auto relay = waiter.relay.lock()) relay->try_send(ec, std::move(d));
        return;
    }
    // The caller goes on in this thread when it may (the runtime's plain executor, or a strand
    // of it that is free); otherwise it is posted to.
    asio::dispatch(waiter.executor, [handler = std::move(waiter.handler), ec, d = std::move(d)]() mutable {
        std::move(handler)(ec, std::move(d));
    });
}

void Connection::end(Error reason) {
    std::vector<std::weak_ptr<Stream>> streams;
    {
        std::lock_guard lock(mutex_);
        if (ended_.exchange(true)) return;
        end_reason_ = std::move(reason);
        streams.swap(streams_);
        waiting_since_.clear();
    }
    auto pending = std::move(pending_);
    auto waiters = std::move(identify_waiters_);
    abandoned_.clear();
    abandoned_count_ = 0;
    pending_.clear();
    identify_waiters_.clear();
    for (auto& weak : streams)
        if (auto stream = weak.lock()) stream->queue_.close();
    for (auto& [id, waiter] : pending) answer(std::move(waiter), asio::error::connection_aborted, json());
    for (auto& [id, waiter] : waiters) answer(std::move(waiter), asio::error::connection_aborted, json());
}

void Connection::send(std::string text) {
    outbox_.push_back(std::move(text));
    if (!writing_) write_front();
}

void Connection::write_front() {
    writing_ = true;
    ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
        self->outbox_.pop_front();
        if (ec) {
            self->outbox_.clear();
            self->writing_ = false;
            self->end(self->connection_error(ec));
            return;
        }
        if (self->outbox_.empty() || self->ended_) {
            self->outbox_.clear();
            self->writing_ = false;
            if (!self->ended_) self->hurry_answers();
            return;
        }
        self->write_front();
    });
}

void Connection::wait_for_answer(OpCode op, std::string id, std::string text, Waiter waiter) {
    // A cancelled caller stops waiting at once; its late reply then finds nobody.
    auto slot = waiter.handler ? waiter.handler.get_cancellation_slot() : asio::cancellation_slot();
    if (slot.is_connected()) {
        slot.assign([weak = weak_from_this(), id](asio::cancellation_type type) {
            if (type == asio::cancellation_type::none) return;
            if (auto self = weak.lock())
                asio::post(self->strand_, [self, id] { self->give_up_waiting(id); });
        });
    }
    asio::dispatch(strand_, [self = shared_from_this(), op, id = std::move(id), text = std::move(text),
                             waiter = std::move(waiter)]() mutable {
        if (self->ended_) {
            // Posted rather than run here: the caller may still be starting its wait.
            asio::post(self->strand_, [waiter = std::move(waiter)]() mutable {
                answer(std::move(waiter), asio::error::connection_aborted, json());
            });
            return;
        }
        if (op == OpCode::Reidentify) {
            self->identify_waiters_.emplace_back(std::move(id), std::move(waiter));
        } else {
            self->note_wait(id);
            self->pending_.emplace(std::move(id), std::move(waiter));
        }
        self->send(std::move(text));
    });
}

void Connection::give_up_waiting(const std::string& id) {
    if (auto it = pending_.find(id); it != pending_.end()) {
        Waiter waiter = std::move(it->second);
        end_wait(id);
        pending_.erase(it);
        abandoned_.insert(id);
        abandoned_count_ = abandoned_.size();
        answer(std::move(waiter), asio::error::operation_aborted, json());
        return;
    }
    auto it = std::find_if(identify_waiters_.begin(), identify_waiters_.end(),
                           [&](const auto& entry) { return entry.first == id; });
    if (it == identify_waiters_.end()) return;  // answered already
    Waiter waiter = std::move(it->second);
    identify_waiters_.erase(it);
    answer(std::move(waiter), asio::error::operation_aborted, json());
}

asio::awaitable<Reply<json>> Connection::exchange(OpCode op, std::string text, std::string request_id) {
    // A caller cancelled before this point (its job ran out of time) sends nothing more.
    auto state = co_await asio::this_coro::cancellation_state;
    if (state.cancelled() != asio::cancellation_type::none) throw boost::system::system_error(asio::error::operation_aborted);
    if (ended_) co_return failed(end_reason().value_or(Error::closed(0, "")));

    auto executor = co_await asio::this_coro::executor;
    boost::system::error_code ec;
    json reply;
    if (&asio::query(executor, asio::execution::context) == &context_) {
        auto initiate = [self = shared_from_this(), op](AnswerHandler handler, std::string id, std::string text,
                                                        asio::any_io_executor executor) {
            self->wait_for_answer(op, std::move(id), std::move(text), Waiter{std::move(handler), std::move(executor), {}});
        };
        std::tie(ec, reply) = co_await asio::async_initiate<decltype(use_tuple), void(boost::system::error_code, json)>(
            std::move(initiate), use_tuple, request_id, std::move(text), executor);
    } else {
        auto relay = std::make_shared<Relay>(executor, 1);
        wait_for_answer(op, request_id, std::move(text), Waiter{{}, executor, relay});
        std::tie(ec, reply) = co_await relay->async_receive(use_tuple);
    }
    if (ec == asio::error::connection_aborted) co_return failed(end_reason().value_or(Error::closed(0, "")));
    if (ec) {
        asio::post(strand_, [self = shared_from_this(), request_id] { self->give_up_waiting(request_id); });
        throw boost::system::system_error(asio::error::operation_aborted);
    }
    co_return std::move(reply);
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

// responseData, taken out of the reply, or OBS's refusal.
Reply<json> response_of(const std::string& type, json& d) {
    auto status = d.find("requestStatus");
    if (status == d.end() || !status->is_object()) return failed(Error::refused(type, 0, ""));
    if (status->value("result", false)) return take_object(d, "responseData");
    return failed(Error::refused(type, status->value("code", 0), status->value("comment", "")));
}

// Sends one request's text and answers its responseData or OBS's refusal.
asio::awaitable<Reply<json>> request_exchange(Connection& connection, std::string type, std::string text, std::string id) {
    // OBS would drop the whole connection for it: the request alone fails.
    if (text.size() > longest_message) co_return failed(Error::too_large(std::move(type), text.size()));
    auto answer = co_await connection.exchange(OpCode::Request, std::move(text), std::move(id));
    if (!answer) co_return failed(answer.error());
    co_return response_of(type, *answer);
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

Client::Client(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), media_turns_(std::make_shared<MediaTurns>()) {}

Client::~Client() { connection_->close(); }

asio::awaitable<Reply<json>> Client::send(std::string type, json data) {
    auto id = connection_->next_id();
    tap_request(type, data);
    auto text = request_text(type, id, data);
    co_return co_await request_exchange(*connection_, std::move(type), std::move(text), std::move(id));
}

asio::awaitable<Reply<json>> Client::call(std::string type, json data) {
    const auto touch = media_touch(type, data);
    if (touch.empty()) co_return co_await send(std::move(type), std::move(data));
    AskObs ask = [this](std::string asked, json asked_data) { return send(std::move(asked), std::move(asked_data)); };
    auto turn = co_await media_turns_->enter(touch, ask);
    auto reply = co_await send(std::move(type), std::move(data));
    // Counted again from OBS's answer, after which it applies the change.
    media_turns_->changed(touch.settings);
    co_return reply;
}

asio::awaitable<Reply<json>> Client::call_vendor(std::string vendor, std::string type, json data) {
    // A named local: GCC 12 destroys a conditional's temporary twice inside a co_await.
    std::string data_text;
    if (!is_empty_data(data)) data_text = data.dump();
    co_return co_await call_vendor_text(std::move(vendor), std::move(type), std::move(data_text));
}

asio::awaitable<Reply<json>> Client::call_vendor_text(std::string vendor, std::string type, std::string data_text) {
    if (data_text == "{}") data_text.clear();
    auto id = connection_->next_id();
    if (requests_tapped()) {
        json request = {{"vendorName", vendor}, {"requestType", type}};
        if (!data_text.empty()) request["requestData"] = json::parse(data_text, nullptr, false);
        tap_request("CallVendorRequest", request);
    }
    auto text = vendor_request_text(vendor, type, id, data_text);
    auto reply = co_await request_exchange(*connection_, "CallVendorRequest", std::move(text), std::move(id));
    if (!reply) co_return failed(reply.error());
    co_return take_object(*reply, "responseData");
}

asio::awaitable<Reply<std::vector<BatchResult>>> Client::call_batch(std::vector<BatchRequest> requests, BatchOptions options) {
    MediaTouch touch;
    for (const auto& request : requests) touch.add(request.type, request.data);
    std::optional<MediaTurns::Held> turn;
    if (!touch.empty()) {
        AskObs ask = [this](std::string asked, json asked_data) { return send(std::move(asked), std::move(asked_data)); };
        turn = co_await media_turns_->enter(touch, ask);
    }
    auto out = co_await send_batch(std::move(requests), options);
    media_turns_->changed(touch.settings);
    co_return out;
}

asio::awaitable<Reply<std::vector<BatchResult>>> Client::send_batch(std::vector<BatchRequest> requests, BatchOptions options) {
    auto id = connection_->next_id();
    json list = json::array();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        json r = {{"requestType", requests[i].type}, {"requestId", std::to_string(i)}};
        tap_request(requests[i].type, requests[i].data);
        if (!is_empty_data(requests[i].data)) r["requestData"] = std::move(requests[i].data);
        if (!is_empty_data(requests[i].input_variables)) r["inputVariables"] = std::move(requests[i].input_variables);
        if (!is_empty_data(requests[i].output_variables)) r["outputVariables"] = std::move(requests[i].output_variables);
        list.push_back(std::move(r));
    }
    json d = {{"requestId", id},
              {"haltOnFailure", options.halt_on_failure},
              {"executionType", static_cast<int>(options.execution)},
              {"requests", std::move(list)}};
    auto text = message_text(OpCode::RequestBatch, d);
    if (text.size() > longest_message) co_return failed(Error::too_large("RequestBatch", text.size()));
    auto answer = co_await connection_->exchange(OpCode::RequestBatch, std::move(text), std::move(id));
    if (!answer) co_return failed(answer.error());
    auto results = answer->find("results");
    if (results == answer->end() || !results->is_array()) co_return failed(Error::decode("a batch reply without results"));
    std::vector<BatchResult> out;
    out.reserve(results->size());
    for (auto& r : *results) {
        if (!r.is_object()) continue;
        auto type = r.value("requestType", "");
        auto reply = response_of(type, r);
        out.push_back({std::move(type), std::move(reply)});
    }
    co_return out;
}

asio::awaitable<Reply<void>> Client::reidentify(std::uint32_t event_subscriptions) {
    json d = {{"eventSubscriptions", event_subscriptions}};
    auto id = connection_->next_id();
    auto text = message_text(OpCode::Reidentify, d);
    auto answer = co_await connection_->exchange(OpCode::Reidentify, std::move(text), std::move(id));
    if (!answer) co_return failed(answer.error());
    co_return Reply<void>{};
}

std::shared_ptr<EventStream> Client::events(std::size_t capacity) { return connection_->subscribe(capacity); }
const ServerInfo& Client::info() const { return connection_->info; }
std::uint64_t Client::serial() const { return connection_->serial; }
bool Client::is_open() const { return connection_->is_open(); }
std::size_t Client::abandoned_requests() const { return connection_->abandoned(); }
std::optional<std::chrono::steady_clock::time_point> Client::oldest_unanswered() const {
    return connection_->oldest_wait();
}
void Client::forget_abandoned_requests() { connection_->forget_abandoned(); }
std::optional<Error> Client::end_reason() const { return connection_->end_reason(); }
void Client::close() { connection_->close(); }

}  // namespace obsws
