// The obs-websocket client against a scripted server, for what a real OBS can't be made to do:
// answer late and out of order, close mid-request, overflow the event buffer.
#include "obsws/client.h"
#include "support/eventually.h"
#include "support/fake_obs_server.h"
#include "support/run_async.h"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
using namespace boost::asio::experimental::awaitable_operators;
namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// GoogleTest builds a fresh fixture for each test, so no test shares this pool with another.
// Servers and clients that are locals of a test body are destroyed before the pool, which is a
// member of the fixture.
struct ClientAgainstFake : ::testing::Test {
    asio::thread_pool pool{4};

    // For tests that need a working connection: a refusal is thrown, which ends the test there
    // with the client's own error text. Tests that expect a refusal call obsws::Client::connect
    // themselves, so that they can look at the error's kind and code.
    std::shared_ptr<obsws::Client> connect(FakeObsServer& obs, std::string password = {},
                                           std::uint32_t subscriptions = obsws::subscription::none) {
        obsws::ConnectOptions options;
        options.port = obs.port();
        options.password = std::move(password);
        options.event_subscriptions = subscriptions;
        auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
        if (!client) throw std::runtime_error(client.error().text());
        return *client;
    }
};

}  // namespace

TEST_F(ClientAgainstFake, RepliesInReverseOrderStillReachTheirCallers) {
    FakeObsServer obs;
    obs.on("GetInputSettings", [](const json& data) {
        int i = data.value("i", 0);
        // The delay shrinks as i grows: 90 ms for i = 0, 3 ms for i = 29. Requests that arrive
        // close together are therefore answered last to first.
        return FakeReply::ok({{"i", i}}).after(std::chrono::milliseconds(3 * (30 - i)));
    });
    auto client = connect(obs);
    std::vector<std::future<obsws::Reply<json>>> replies;
    // All the calls are started before any result is awaited. Awaiting each one in turn would
    // leave a single request in flight, and nothing could overtake.
    for (int i = 0; i < 30; ++i)
        replies.push_back(asio::co_spawn(pool, client->call("GetInputSettings", json{{"i", i}}), asio::use_future));
    for (int i = 0; i < 30; ++i) {
        auto reply = replies[i].get();
        ASSERT_TRUE(reply) << reply.error().text();
        // The echoed number ties a reply to its request. A client that handed out replies in order
        // of arrival would give the first caller something like 29 instead of 0.
        EXPECT_EQ((*reply)["i"], i);
    }
}

TEST_F(ClientAgainstFake, EmptyRequestDataIsLeftOut) {
    FakeObsServer obs;
    obs.on_vendor("korvane", "get_current_scenes", [](const json&) { return FakeReply::ok({{"ok", true}}); });
    obs.on("GetSceneList", [](const json&) { return FakeReply::ok(); });
    auto client = connect(obs);
    // The count and the indexes checked below are to cover only the two calls that follow.
    obs.clear_requests();
    auto vendor = run_async(pool, client->call_vendor("korvane", "get_current_scenes", json::object()));
    ASSERT_TRUE(vendor) << vendor.error().text();
    EXPECT_EQ(*vendor, (json{{"ok", true}}));
    ASSERT_TRUE(run_async(pool, client->call("GetSceneList", json::object())));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The whole object is compared, so an empty requestData beside the two names would fail here.
    EXPECT_EQ(requests[0].data, (json{{"vendorName", "korvane"}, {"requestType", "get_current_scenes"}}));
    // Null stands for data that was not sent; an empty object would not pass is_null().
    EXPECT_TRUE(requests[1].data.is_null());
}

TEST_F(ClientAgainstFake, AConnectionClosedMidRequestFailsTheRequestWithTheCloseCode) {
    FakeObsServer obs;
    obs.on("GetStats", [](const json&) { return FakeReply::never_answer(); });
    auto client = connect(obs);
    auto events = client->events();
    auto pending = asio::co_spawn(pool, client->call("GetStats"), asio::use_future);
    // The close must find the request already at the server. Closing earlier could fail the call
    // before it was ever sent, which is another case.
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetStats"));
    obs.close_sessions(4011, "Session invalidated.");
    // The bounded wait turns a call that never ends into a test failure; get() alone would block
    // for good.
    ASSERT_EQ(pending.wait_for(5s), std::future_status::ready);
    auto reply = pending.get();
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().kind, obsws::Error::Kind::Closed);
    EXPECT_EQ(reply.error().code, 4011);
    EXPECT_EQ(reply.error().text(), "OBS closed the connection (code 4011 SessionInvalidated): Session invalidated.");
    EXPECT_FALSE(run_async(pool, events->next()));  // the event stream ends with the connection
}

TEST_F(ClientAgainstFake, AWrongPasswordIsRefusedWith4009) {
    FakeObsServer obs({.password = "right one"});
    // The same server first accepts the right password, so the refusal below can only come from
    // the wrong one.
    EXPECT_NO_THROW(connect(obs, "right one"));
    obsws::ConnectOptions options;
    options.port = obs.port();
    options.password = "wrong one";
    auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().code, obsws::close_code::authentication_failed);
}

TEST_F(ClientAgainstFake, TooOldVersionsAndAnotherProtocolVersionAreRefused) {
    struct Case {
        FakeObsServer::Options server;
        obsws::Error::Kind kind;
    };
    // Each case changes one field and leaves the server's other options at their defaults, so the
    // kind of error can be traced to that field.
    std::vector<Case> cases = {
        {{.obs_version = "28.1.2"}, obsws::Error::Kind::ObsTooOld},
        {{.websocket_version = "5.0.1"}, obsws::Error::Kind::WebSocketTooOld},
        {{.negotiated_rpc_version = 2}, obsws::Error::Kind::RpcMismatch},
    };
    for (auto& c : cases) {
        FakeObsServer obs(c.server);
        obsws::ConnectOptions options;
        options.port = obs.port();
        auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
        ASSERT_FALSE(client);
        EXPECT_EQ(client.error().kind, c.kind) << client.error().text();
    }
}

TEST_F(ClientAgainstFake, AServerThatNeverGreetsTimesOutTheHandshake) {
    // A plain TCP listener that accepts and says nothing.
    asio::io_context io;
    // Port 0 lets the system choose a free port. Nothing calls accept and io is never run: the
    // kernel completes the connection from the listen backlog, so the client gets as far as
    // waiting for a greeting.
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    obsws::ConnectOptions options;
    options.port = acceptor.local_endpoint().port();
    options.handshake_timeout = 300ms;
    auto start = std::chrono::steady_clock::now();
    auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().kind, obsws::Error::Kind::Timeout) << client.error().text();
    // Ten times the handshake limit: room for a slow machine, while a client that ignored the 300
    // ms option for a much longer wait would still fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(ClientAgainstFake, AFullEventBufferDropsTheOldestAndCountsThem) {
    FakeObsServer obs;
    auto client = connect(obs, {}, obsws::subscription::all);
    // The stream is taken before the events are sent and not read until all have arrived, so that
    // they pile up in its buffer.
    auto events = client->events();
    for (int i = 0; i < 130; ++i) obs.emit_event("CustomEvent", json{{"i", i}}, obsws::subscription::general);
    // A request after the events: its answer comes after all of them.
    ASSERT_FALSE(run_async(pool, client->call("NoSuchRequest")));
    // With 130 events sent and 30 dropped, 100 are kept. The dropped ones are 0 to 29, so the
    // first one read below must be number 30; dropping the newest instead would leave number 0 in
    // front.
    EXPECT_EQ(events->dropped(), 30u);
    auto first = events->try_next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data["i"], 30);
    EXPECT_EQ(first->type, "CustomEvent");
}

TEST_F(ClientAgainstFake, ReidentifySendsTheNewSubscriptions) {
    FakeObsServer obs;
    auto client = connect(obs);
    // The helper subscribes to nothing by default, so the value seen after the call below can only
    // have come from reidentify.
    EXPECT_EQ(obs.last_subscriptions(), 0u);
    ASSERT_TRUE(run_async(pool, client->reidentify(69631)));
    EXPECT_EQ(obs.last_subscriptions(), 69631u);
}

TEST_F(ClientAgainstFake, AReplyForACallerWhoseRuntimeIsGoneIsDropped) {
    // A task of a runtime that shuts down (an OBS handle going away) may still have a request in
    // flight on a connection that lives on: its late reply, and the connection's end, must not
    // reach into the runtime that is gone.
    FakeObsServer obs;
    obs.on("GetStats", [](const json&) { return FakeReply::ok({{"cpuUsage", 1.0}}).after(300ms); });
    obs.on("GetRecordStatus", [](const json&) { return FakeReply::never_answer(); });
    auto client = connect(obs);
    {
        // The pool's destructor at the end of this block stops it and joins its thread without
        // waiting for the two calls, so their coroutines are destroyed while still suspended.
        asio::thread_pool caller(1);
        asio::co_spawn(caller, client->call("GetStats"), asio::detached);
        asio::co_spawn(caller, client->call("GetRecordStatus"), asio::detached);
        // Both requests must have reached the server before the block ends; otherwise the pool
        // could stop before they were sent, and no late reply would ever come.
        ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetRecordStatus"));
        ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetStats"));
    }
    // The reply to GetStats goes out ahead of GetVersion's, so the client meets it first.
    ASSERT_TRUE(obs.wait_for_replies(1, 10s, "GetStats"));

    auto version = run_async(pool, client->call("GetVersion"));
    EXPECT_TRUE(version) << version.error().text();
    client->close();  // the request that was never answered is failed on a runtime that is gone
    // Polled, because the connection may still be closing when close() returns.
    EXPECT_TRUE(test_support::eventually([&] { return !client->is_open(); }));
}

namespace {

asio::awaitable<void> pause_for(std::chrono::milliseconds d) {
    asio::steady_timer timer(co_await asio::this_coro::executor, d);
    co_await timer.async_wait(asio::use_awaitable);
}

// Every reply of `count` calls reached its caller on the caller's own executor.
template <class Executor>
asio::awaitable<bool> resumed_on(std::shared_ptr<obsws::Client> client, Executor executor, int count) {
    bool all = true;
    for (int i = 0; i < count; ++i) {
        auto reply = co_await client->call("GetStats");
        // Checked right after the co_await, on the thread that resumed the coroutine. A failed
        // reply counts as false too, and one false result is kept to the end.
        all = all && reply && executor.running_in_this_thread();
    }
    co_return all;
}

}  // namespace

TEST_F(ClientAgainstFake, ACallerGoesOnOnItsOwnExecutor) {
    // The client's runtime, a strand of it and another runtime altogether.
    FakeObsServer obs;
    obs.on("GetStats", [](const json&) { return FakeReply::ok({{"cpuUsage", 1.0}}); });
    auto client = connect(obs);
    asio::thread_pool other(2);
    auto strand = asio::make_strand(pool);
    EXPECT_TRUE(asio::co_spawn(pool, resumed_on(client, pool.get_executor(), 20), asio::use_future).get());
    // The strand runs on the pool's own threads, but its running_in_this_thread() is true only
    // inside the strand. Resuming on a bare pool thread would fail here though it passes the line
    // above.
    EXPECT_TRUE(asio::co_spawn(strand, resumed_on(client, strand, 20), asio::use_future).get());
    EXPECT_TRUE(asio::co_spawn(other, resumed_on(client, other.get_executor(), 20), asio::use_future).get());
}

TEST_F(ClientAgainstFake, EventsSentBeforeAReplyAreInTheStreamWhenItsCallerGoesOn) {
    FakeObsServer obs;
    obs.on("GetStats", [](const json&) { return FakeReply::ok(); });
    auto client = connect(obs, {}, obsws::subscription::all);
    auto events = client->events();
    for (int i = 0; i < 3; ++i) obs.emit_event("CustomEvent", json{{"i", i}}, obsws::subscription::general);
    auto call_then_read = [](std::shared_ptr<obsws::Client> c,
                             std::shared_ptr<obsws::EventStream> stream) -> asio::awaitable<std::vector<int>> {
        // The reply only marks a point in time. try_next() does not wait, so an event that reached
        // the stream after the caller resumed would be missing from the list.
        auto reply = co_await c->call("GetStats");
        std::vector<int> seen;
        while (auto event = stream->try_next()) seen.push_back(event->data.value("i", -1));
        co_return seen;
    };
    EXPECT_EQ(run_async(pool, call_then_read(client, events)), (std::vector<int>{0, 1, 2}));
}

TEST_F(ClientAgainstFake, ARequestInFlightWhenTheClientClosesFailsWithTheCloseAndSoDoLaterOnes) {
    // Callers on the client's runtime and on another one.
    FakeObsServer obs;
    obs.on("GetStats", [](const json&) { return FakeReply::never_answer(); });
    asio::thread_pool other(1);
    for (auto* runtime : {&pool, &other}) {
        auto client = connect(obs);
        // Without this, the first round's GetStats would satisfy the wait below in the second
        // round, and the client could close before its request had arrived.
        obs.clear_requests();
        auto pending = asio::co_spawn(*runtime, client->call("GetStats"), asio::use_future);
        ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetStats"));
        client->close();
        ASSERT_EQ(pending.wait_for(5s), std::future_status::ready);
        auto reply = pending.get();
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error().kind, obsws::Error::Kind::Closed);
        // 1000 is WebSocket's normal closure, here from the client's own close(); a close by the
        // server brings the server's code instead.
        EXPECT_EQ(reply.error().code, 1000);
        // A call made after the close must end as well, with the same error as the one that was in
        // flight.
        auto after = run_async(*runtime, client->call("GetVersion"));
        ASSERT_FALSE(after);
        EXPECT_EQ(after.error().text(), reply.error().text());
    }
}

TEST_F(ClientAgainstFake, AReplySentJustBeforeOBSClosesStillReachesItsCaller) {
    FakeObsServer obs;
    obs.on("GetStats", [](const json&) { return FakeReply::ok({{"cpuUsage", 2.0}}).after(50ms); });
    // Due 100 ms after the reply to GetStats, so that reply is sent first and the close follows
    // closely behind it.
    obs.on("GetRecordStatus", [](const json&) { return FakeReply::close_connection().after(150ms); });
    auto client = connect(obs);
    auto stats = asio::co_spawn(pool, client->call("GetStats"), asio::use_future);
    auto record = asio::co_spawn(pool, client->call("GetRecordStatus"), asio::use_future);
    auto answered = stats.get();
    ASSERT_TRUE(answered) << answered.error().text();
    EXPECT_EQ((*answered)["cpuUsage"], 2.0);
    auto closed = record.get();
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().code, 1011);
}

TEST_F(ClientAgainstFake, ACancelledCallStopsWaitingAtOnceAndItsLateReplyIsDropped) {
    // Callers on the client's runtime and on another one.
    FakeObsServer obs;
    // Longer than the 1000 ms allowed below, so a cancelled call that still waited for its reply
    // would be caught by the clock.
    obs.on("GetStats", [](const json&) { return FakeReply::ok({{"cpuUsage", 3.0}}).after(1500ms); });
    auto client = connect(obs);
    asio::thread_pool other(1);
    for (auto* runtime : {&pool, &other}) {
        auto raced = [](std::shared_ptr<obsws::Client> c) -> asio::awaitable<std::size_t> {
            // The || operator cancels the loser and then waits for it to finish before it returns.
            // The time measured therefore includes how quickly the call reacts to being cancelled;
            // index 1 means the pause won.
            auto winner = co_await (c->call("GetStats") || pause_for(30ms));
            co_return winner.index();
        };
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run_async(*runtime, raced(client)), 1u);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    }
    // The connection still serves new calls after two were abandoned on it.
    auto version = run_async(pool, client->call("GetVersion"));
    EXPECT_TRUE(version) << version.error().text();
    // Answered after the two abandoned ones.
    auto stats = run_async(other, client->call("GetStats"));
    ASSERT_TRUE(stats) << stats.error().text();
    EXPECT_EQ((*stats)["cpuUsage"], 3.0);
    // Replies that no caller waits for any more must not end the connection.
    EXPECT_TRUE(client->is_open());
}
