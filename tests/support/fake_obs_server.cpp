#include "support/fake_obs_server.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using json = nlohmann::json;
using tcp = asio::ip::tcp;

namespace {

constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

// Base64 yields 4 characters for each started group of 3 bytes, so 32 bytes give 4 * ((32 + 2) /
// 3) = 44. EVP_EncodeBlock also writes a terminating NUL, which lands on the string's own
// terminator, and returns the length without it.
std::string b64(const unsigned char* data, std::size_t size) {
    std::string out(4 * ((size + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Encodes the raw 32-byte digest, not its hex form, so the result is 44 characters long.
std::string sha256_b64(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return b64(digest, sizeof digest);
}

std::string random_b64() {
    unsigned char bytes[32];
    RAND_bytes(bytes, sizeof bytes);
    return b64(bytes, sizeof bytes);
}

// Builds the "d" part shared by single replies and batch results. Status 100 is the one code
// reported as result true. A null id or null data leaves its field out instead of sending a JSON
// null.
json response_d(const std::string& type, const json& id, const FakeReply& reply) {
    json status = {{"result", reply.status == 100}, {"code", reply.status}};
    if (!reply.comment.empty()) status["comment"] = reply.comment;
    json d = {{"requestType", type}, {"requestStatus", status}};
    if (!id.is_null()) d["requestId"] = id;
    if (!reply.data.is_null()) d["responseData"] = reply.data;
    return d;
}

}  // namespace

FakeReply FakeReply::ok(json data) {
    FakeReply r;
    r.data = std::move(data);
    return r;
}
FakeReply FakeReply::refused(int status, std::string comment) {
    FakeReply r;
    r.status = status;
    r.comment = std::move(comment);
    return r;
}
FakeReply FakeReply::never_answer() {
    FakeReply r;
    r.never = true;
    return r;
}
FakeReply FakeReply::close_connection() {
    FakeReply r;
    r.close = true;
    return r;
}
// Works on a copy, so it can be chained onto any other reply, and a stored reply keeps its own
// delay.
FakeReply FakeReply::after(std::chrono::milliseconds d) const {
    FakeReply r = *this;
    r.delay = d;
    return r;
}

// One client connection. The coroutines working on it hold it by shared_ptr, which keeps it alive
// while the server's list has only weak pointers. Its fields have no lock because they are touched
// on the server thread only.
struct Session : std::enable_shared_from_this<Session> {
    explicit Session(tcp::socket socket) : ws(std::move(socket)) {}
    websocket::stream<tcp::socket> ws;
    std::deque<std::string> outbox;
    // True from the moment a write_loop is started until it ends, so at most one runs per session.
    bool writing = false;
    bool identified = false;
    // Set before the closing handshake or after a failed read; from then on send() drops messages
    // for this session.
    bool closed = false;
    std::uint32_t subscriptions = 0;
};

struct FakeObsServer::Impl : std::enable_shared_from_this<FakeObsServer::Impl> {
    Options options;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;

    // Guards the handler tables, received, replied and last_subscriptions, which both threads use.
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::map<std::string, Handler> handlers;
    std::map<std::pair<std::string, std::string>, Handler> vendor_handlers;
    std::vector<ReceivedRequest> received;
    std::vector<std::string> replied;  // the types of the requests answered (op 7), in sending order
    // Entries of ended sessions stay in the list, so each loop over it must lock() the pointer and
    // skip the empty ones.
    std::vector<std::weak_ptr<Session>> sessions;  // server thread only
    std::uint32_t last_subscriptions = 0;
    std::uint64_t batches = 0;  // server thread only

    // ---- server thread -----------------------------------------------------------------
    void send(const std::shared_ptr<Session>& s, json message) {
        if (s->closed) return;
        s->outbox.push_back(message.dump());
        // A WebSocket stream allows one write at a time, so a message sent during a write only
        // joins the queue. The flag is set before the coroutine is spawned, so a second send()
        // made before the loop first runs doesn't start another.
        if (!s->writing) {
            s->writing = true;
            asio::co_spawn(io, write_loop(s), asio::detached);
        }
    }

    asio::awaitable<void> write_loop(std::shared_ptr<Session> s) {
        while (!s->outbox.empty() && !s->closed) {
            // The buffer points into the front string, so that string is popped only after the
            // write completes. Messages pushed meanwhile don't move it, since push_back on a deque
            // keeps references to its elements valid.
            auto [ec, n] = co_await s->ws.async_write(asio::buffer(s->outbox.front()), use_tuple);
            if (ec) break;
            s->outbox.pop_front();
        }
        s->outbox.clear();
        s->writing = false;
    }

    asio::awaitable<void> close(std::shared_ptr<Session> s, int code, std::string reason) {
        if (s->closed) co_return;
        // Set before the await, so a second close() during the handshake returns at once.
        s->closed = true;
        websocket::close_reason why;
        why.code = static_cast<std::uint16_t>(code);
        why.reason = reason;
        co_await s->ws.async_close(why, use_tuple);
    }

    // Returns a copy, so the handler runs without the mutex held and may itself call on() or
    // requests(). An unknown type gives an empty Handler, which callers test for.
    Handler handler_for(const std::string& type) {
        std::lock_guard lock(mutex);
        auto it = handlers.find(type);
        return it == handlers.end() ? Handler{} : it->second;
    }

    // batch is 0 for a request sent alone; batches are numbered from 1.
    void record(const std::string& type, const json& data, std::uint64_t batch) {
        {
            std::lock_guard lock(mutex);
            received.push_back({type, data, std::chrono::steady_clock::now(), batch});
        }
        arrived.notify_all();
    }

    // What OBS would answer to one request.
    FakeReply answer(const std::string& type, const json& data, std::uint64_t batch = 0) {
        // Recorded before any lookup, so refused and never-answered requests also show up in
        // requests().
        record(type, data, batch);
        if (type == "CallVendorRequest") {
            // Only an object that is present and empty is refused; a request without requestData
            // goes on, and its handler gets a null value.
            if (data.is_object() && data.contains("requestData") && data["requestData"].is_object() &&
                data["requestData"].empty())
                return FakeReply::refused(403, "The field value of `requestData` must not be empty.");
            std::string vendor = data.value("vendorName", "");
            std::string vtype = data.value("requestType", "");
            Handler h;
            {
                std::lock_guard lock(mutex);
                auto it = vendor_handlers.find({vendor, vtype});
                // Tells an unknown vendor from an unknown request: with only ("a", "x")
                // registered, ("b", "x") is refused with 600 here, while ("a", "y") leaves h empty
                // and gets 604 below.
                if (it != vendor_handlers.end()) h = it->second;
                else if (std::none_of(vendor_handlers.begin(), vendor_handlers.end(),
                                      [&](const auto& e) { return e.first.first == vendor; }))
                    return FakeReply::refused(600, "No vendor was found by that name.");
            }
            if (!h) return FakeReply::refused(604, "The vendor does not have a request of that type.");
            FakeReply inner = h(data.value("requestData", json()));
            // A successful result is wrapped with the vendor's and request's names, null data
            // becoming {}. A refusal from the handler passes through unchanged.
            if (inner.status == 100) {
                inner.data = {{"vendorName", vendor},
                              {"requestType", vtype},
                              {"responseData", inner.data.is_null() ? json::object() : inner.data}};
            }
            return inner;
        }
        auto h = handler_for(type);
        if (!h) return FakeReply::refused(204, "Your request type is not valid.");
        return h(data);
    }

    // Waits out the reply's delay; false when the reply is never sent (or the connection closes).
    asio::awaitable<bool> hold(std::shared_ptr<Session> s, const FakeReply& reply) {
        if (reply.never) co_return false;
        // The delay comes before the close check, so close_connection().after(200ms) drops the
        // connection after 200 ms, not at once.
        if (reply.delay.count() > 0) {
            asio::steady_timer timer(io, reply.delay);
            co_await timer.async_wait(use_tuple);
        }
        if (reply.close) {
            co_await close(s, 1011, "closed by the test server");
            co_return false;
        }
        co_return true;
    }

    // Runs as its own coroutine for each request, so a delayed reply doesn't stop the reading loop
    // and a later request can be answered first. The session may close during the delay, hence the
    // second check.
    asio::awaitable<void> deliver(std::shared_ptr<Session> s, FakeReply reply, json message) {
        bool answered = co_await hold(s, reply);
        if (!answered || s->closed) co_return;
        // Read before the message is moved into send().
        std::string type = message["d"].value("requestType", "");
        send(s, std::move(message));
        {
            std::lock_guard lock(mutex);
            // Noted when the reply is queued, which may be before it is on the wire.
            replied.push_back(std::move(type));
        }
        arrived.notify_all();
    }

    // Handles the requests strictly in turn: a delayed reply also delays the handling of the next
    // one. All results go out in a single op 9 message, and these don't count for
    // wait_for_replies().
    asio::awaitable<void> run_batch(std::shared_ptr<Session> s, json d) {
        json results = json::array();
        bool halt = d.value("haltOnFailure", false);
        const std::uint64_t batch = ++batches;
        for (const auto& r : d.value("requests", json::array())) {
            std::string type = r.value("requestType", "");
            FakeReply reply = answer(type, r.value("requestData", json()), batch);
            bool answered = co_await hold(s, reply);
            // One reply that never comes, or that closes the connection, leaves the whole batch
            // unanswered.
            if (!answered) co_return;
            results.push_back(response_d(type, r.value("requestId", json()), reply));
            // The failing result is kept and the rest is neither run nor recorded: if the second
            // of three requests fails, results has two entries.
            if (halt && reply.status != 100) break;
        }
        send(s, json{{"op", 9}, {"d", {{"requestId", d.value("requestId", "")}, {"results", results}}}});
    }

    // The life of one connection: handshake, op 0 greeting, then messages until a read fails or a
    // protocol error closes it. The client must identify with op 1 before anything else.
    asio::awaitable<void> serve(std::shared_ptr<Session> s) {
        // Must be set before async_accept, because it adds the subprotocol header to the handshake
        // response.
        s->ws.set_option(websocket::stream_base::decorator([](websocket::response_type& res) {
            res.set(beast::http::field::sec_websocket_protocol, "obswebsocket.json");
        }));
        auto [aec] = co_await s->ws.async_accept(use_tuple);
        if (aec) co_return;
        s->ws.text(true);
        sessions.push_back(s);

        // Fresh for each connection, so an authentication string computed for one doesn't fit
        // another.
        std::string challenge = random_b64(), salt = random_b64();
        json hello = {{"obsWebSocketVersion", options.websocket_version}, {"rpcVersion", 1}};
        if (!options.password.empty()) hello["authentication"] = {{"challenge", challenge}, {"salt", salt}};
        send(s, json{{"op", 0}, {"d", hello}});

        beast::flat_buffer buffer;
        for (;;) {
            buffer.clear();
            auto [ec, n] = co_await s->ws.async_read(buffer, use_tuple);
            if (ec) {
                s->closed = true;
                co_return;
            }
            // Parsing with exceptions off gives a discarded value for bad JSON, which is then
            // closed with 4002 like any non-object.
            json message = json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
            if (message.is_discarded() || !message.is_object()) {
                co_await close(s, 4002, "");
                co_return;
            }
            int op = message.value("op", -1);
            json d = message.value("d", json::object());
            if (!s->identified && op != 1) {
                co_await close(s, 4007, "");
                co_return;
            }
            if (op == 1) {
                if (!options.password.empty()) {
                    // The inner hash covers password then salt; its base64 text, followed by the
                    // challenge, is hashed again. The order of the parts matters.
                    auto expected = sha256_b64(sha256_b64(options.password + salt) + challenge);
                    if (d.value("authentication", "") != expected) {
                        co_await close(s, 4009, "Authentication failed.");
                        co_return;
                    }
                }
                s->identified = true;
                // Without the field the session gets 0x7FF, that is bits 0 to 10 set.
                s->subscriptions = d.value("eventSubscriptions", 0x7FFu);
                {
                    std::lock_guard lock(mutex);
                    last_subscriptions = s->subscriptions;
                }
                send(s, json{{"op", 2}, {"d", {{"negotiatedRpcVersion", options.negotiated_rpc_version}}}});
            } else if (op == 3) {
                // An op 3 message without the field keeps the current mask but is still answered
                // with op 2.
                if (d.contains("eventSubscriptions")) s->subscriptions = d.value("eventSubscriptions", 0u);
                {
                    std::lock_guard lock(mutex);
                    last_subscriptions = s->subscriptions;
                }
                send(s, json{{"op", 2}, {"d", {{"negotiatedRpcVersion", options.negotiated_rpc_version}}}});
            } else if (op == 6) {
                std::string type = d.value("requestType", "");
                // The handler runs inside the reading loop, so single requests are handled in
                // arrival order, and a handler that blocks stalls every session. Use
                // FakeReply::after() for a delay that doesn't.
                FakeReply reply = answer(type, d.contains("requestData") ? d["requestData"] : json());
                json out = {{"op", 7}, {"d", response_d(type, d.value("requestId", json()), reply)}};
                asio::co_spawn(io, deliver(s, reply, std::move(out)), asio::detached);
            } else if (op == 8) {
                asio::co_spawn(io, run_batch(s, d), asio::detached);
            } else {
                co_await close(s, 4006, "");
                co_return;
            }
        }
    }

    asio::awaitable<void> accept_loop() {
        for (;;) {
            auto [ec, socket] = co_await acceptor.async_accept(use_tuple);
            if (ec) co_return;
            asio::co_spawn(io, serve(std::make_shared<Session>(std::move(socket))), asio::detached);
        }
    }

    template <class F>
    void on_server(F fn) {
        std::promise<void> done;
        asio::post(io, [&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    }
};

FakeObsServer::FakeObsServer() : FakeObsServer(Options{}) {}

FakeObsServer::FakeObsServer(Options options) : impl_(std::make_shared<Impl>()) {
    impl_->options = std::move(options);
    // Port 0 lets the system pick a free port, which port() reads back.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    auto version = impl_->options;
    // Registered like any other handler, so a test can replace it with its own on("GetVersion",
    // ...).
    on("GetVersion", [version](const json&) {
        return FakeReply::ok({{"obsVersion", version.obs_version},
                              {"obsWebSocketVersion", version.websocket_version},
                              {"rpcVersion", 1},
                              {"availableRequests", json::array()},
                              {"supportedImageFormats", json::array({"png", "jpg"})},
                              {"platform", "linux"},
                              {"platformDescription", "fake"}});
    });
    // Spawned before run() starts, because run() returns at once when the io_context has no work.
    // The thread starts last, when options and acceptor are fully set up.
    asio::co_spawn(impl_->io, impl_->accept_loop(), asio::detached);
    impl_->thread = std::thread([impl = impl_] { impl->io.run(); });
}

FakeObsServer::~FakeObsServer() {
    // Makes run() return without waiting for pending delays or open connections. The join must
    // follow, as destroying a joinable std::thread ends the program.
    impl_->io.stop();
    impl_->thread.join();
}

std::uint16_t FakeObsServer::port() const { return impl_->acceptor.local_endpoint().port(); }

void FakeObsServer::on(const std::string& type, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[type] = std::move(handler);
}

// Registering any type also makes the vendor known, which changes the refusal for its other types
// from 600 to 604.
void FakeObsServer::on_vendor(const std::string& vendor, const std::string& type, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->vendor_handlers[{vendor, type}] = std::move(handler);
}

std::vector<ReceivedRequest> FakeObsServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::vector<std::string> FakeObsServer::request_types() const {
    std::vector<std::string> types;
    for (const auto& r : requests()) types.push_back(r.type);
    return types;
}

std::vector<ReceivedRequest> FakeObsServer::requests_of(const std::string& type) const {
    std::vector<ReceivedRequest> out;
    for (const auto& r : requests())
        if (r.type == type) out.push_back(r);
    return out;
}

// Clears only the received requests; the replies counted by wait_for_replies() stay.
void FakeObsServer::clear_requests() {
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
}

// True once at least n matching requests have been received since the last clear_requests(), false
// when the limit passes first. An empty type counts all requests, those in batches included.
bool FakeObsServer::wait_for_requests(std::size_t n, std::chrono::milliseconds limit, const std::string& type) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->arrived.wait_for(lock, limit, [&] {
        if (type.empty()) return impl_->received.size() >= n;
        return static_cast<std::size_t>(std::count_if(impl_->received.begin(), impl_->received.end(),
                                                      [&](const ReceivedRequest& r) { return r.type == type; })) >= n;
    });
}

// Counts since the server was made. Unlike in wait_for_requests(), an empty type is no wildcard
// here.
bool FakeObsServer::wait_for_replies(std::size_t n, std::chrono::milliseconds limit, const std::string& type) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->arrived.wait_for(lock, limit, [&] {
        return static_cast<std::size_t>(std::count(impl_->replied.begin(), impl_->replied.end(), type)) >= n;
    });
}

// Reaches the identified sessions whose mask shares a bit with intent: a mask of 5 receives intent
// 4 but not 2, and intent 0 reaches no one.
void FakeObsServer::emit_event(const std::string& type, json data, std::uint32_t intent) {
    impl_->on_server([&] {
        json message = {{"op", 5}, {"d", {{"eventType", type}, {"eventIntent", intent}, {"eventData", data}}}};
        for (auto& weak : impl_->sessions)
            if (auto s = weak.lock(); s && s->identified && (s->subscriptions & intent)) impl_->send(s, message);
    });
}

// Also closes sessions that haven't identified yet. It returns once the closes are started, not
// when their handshakes are finished.
void FakeObsServer::close_sessions(int code, const std::string& reason) {
    impl_->on_server([&] {
        for (auto& weak : impl_->sessions)
            if (auto s = weak.lock()) asio::co_spawn(impl_->io, impl_->close(s, code, reason), asio::detached);
    });
}

std::size_t FakeObsServer::identified_sessions() const {
    std::size_t n = 0;
    impl_->on_server([&] {
        for (auto& weak : impl_->sessions)
            if (auto s = weak.lock(); s && s->identified && !s->closed) ++n;
    });
    return n;
}

// The mask from the latest op 1 or op 3 of any session, or 0 before the first.
std::uint32_t FakeObsServer::last_subscriptions() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->last_subscriptions;
}

}  // namespace test_support
