// The obs-websocket client against the real OBS: identification, pipelined requests matched to
// their callers, batches, events and changing the subscriptions.
#include "obsws/client.h"
#include "obsws/protocol.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/request_relay.h"
#include "support/run_async.h"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/steady_timer.hpp>
#include <gtest/gtest.h>

#include <chrono>

using namespace test_support;
using namespace std::chrono_literals;
using namespace boost::asio::experimental::awaitable_operators;
namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// The clients run on the pool's threads while the test's own thread blocks in run_async. A client
// held in a test's body is let go before the fixture destroys the pool.
struct ObsClient : ::testing::Test {
    asio::thread_pool pool{4};

    // The default port is looked up at each call, and a test can pass another one to put a relay
    // between the client and OBS.
    obsws::Reply<std::shared_ptr<obsws::Client>> connect(std::string password, std::uint32_t subscriptions = 0,
                                                         int port = ObsInstance::shared().port()) {
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(port);
        options.password = std::move(password);
        options.event_subscriptions = subscriptions;
        return run_async(pool, obsws::Client::connect(pool.get_executor(), options));
    }
    // It throws because gtest's ASSERT macros only work in functions that return void; the
    // exception still fails the test.
    std::shared_ptr<obsws::Client> connected(std::uint32_t subscriptions = 0) {
        auto client = connect(ObsInstance::shared().password(), subscriptions);
        if (!client) throw std::runtime_error(client.error().text());
        return *client;
    }
    // Blocks until the reply is there, so calls made through this helper never overlap. The tests
    // that need overlap spawn client.call themselves or race it.
    obsws::Reply<json> call(obsws::Client& client, std::string type, json data = nullptr) {
        return run_async(pool, client.call(std::move(type), std::move(data)));
    }
};

// Runs on the executor of the coroutine that awaits it. As one side of a || the timer is cancelled
// when the other side finishes first.
asio::awaitable<void> sleep_for(std::chrono::milliseconds d) {
    asio::steady_timer timer(co_await asio::this_coro::executor, d);
    co_await timer.async_wait(asio::use_awaitable);
}

// Serves both directions: without a value slotValue is left out, which is the form for reading a
// slot.
json persistent(const std::string& slot, json value = nullptr) {
    json d = {{"realm", "OBS_WEBSOCKET_DATA_REALM_GLOBAL"}, {"slotName", slot}};
    if (!value.is_null()) d["slotValue"] = std::move(value);
    return d;
}

}  // namespace

TEST_F(ObsClient, IdentifiesWithThePasswordAndReadsTheVersions) {
    auto client = connected();
    EXPECT_TRUE(client->is_open());
    EXPECT_EQ(client->info().negotiated_rpc_version, 1);
    EXPECT_TRUE(client->info().obs_websocket_version.starts_with("5.")) << client->info().obs_websocket_version;
    EXPECT_TRUE(client->info().obs_version.starts_with("29.")) << client->info().obs_version;
    auto version = call(*client, "GetVersion");
    ASSERT_TRUE(version) << version.error().text();
    EXPECT_EQ((*version)["rpcVersion"], 1);
}

TEST_F(ObsClient, AWrongPasswordKeepsCloseCode4009AndNeverTheAttemptedPassword) {
    auto client = connect("not the password 1234");
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().kind, obsws::Error::Kind::Closed);
    EXPECT_EQ(client.error().code, obsws::close_code::authentication_failed);
    EXPECT_NE(client.error().text().find("4009"), std::string::npos) << client.error().text();
    // "1234" is part of the password tried above, so finding it would mean the error text repeats
    // the password.
    EXPECT_EQ(client.error().text().find("1234"), std::string::npos);
}

TEST_F(ObsClient, ARefusedRequestKeepsOBSsStatusAndNamesTheRequest) {
    auto client = connected();
    auto reply = call(*client, "GetSceneItemList", json{{"sceneName", "no such scene here"}});
    ASSERT_FALSE(reply);
    EXPECT_TRUE(reply.error().is_status(obsws::status::resource_not_found));
    EXPECT_TRUE(reply.error().text().starts_with("request \"GetSceneItemList\" failed: 600 ResourceNotFound"))
        << reply.error().text();
}

// obs-websocket closes the whole connection (1009) on a message longer than it takes: such a
// request fails alone before it is sent, alone in a batch too, and one just within goes through.
TEST_F(ObsClient, ARequestLongerThanObsTakesFailsAloneAndTheConnectionStays) {
    auto client = connected();
    // The padding alone is as long as the longest message, so the JSON around it takes the request
    // over the limit.
    auto over = call(*client, "GetVersion", json{{"padding", std::string(obsws::longest_message, 'x')}});
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, obsws::Error::Kind::TooLarge);
    EXPECT_TRUE(over.error().text().starts_with("request \"GetVersion\" wasn't sent: at 32.0 MB it is longer than "
                                                "obs-websocket takes (32 MB)"))
        << over.error().text();
    std::vector<obsws::BatchRequest> batch{{"GetVersion", json{{"padding", std::string(obsws::longest_message, 'x')}}}};
    auto batched = run_async(pool, client->call_batch(std::move(batch)));
    // The batch fails as a whole, with one error in place of a list of results.
    ASSERT_FALSE(batched);
    EXPECT_EQ(batched.error().kind, obsws::Error::Kind::TooLarge);

    // The 200 bytes left free hold the rest of the message, so this one stays just below the
    // limit.
    auto within = call(*client, "GetVersion", json{{"padding", std::string(obsws::longest_message - 200, 'y')}});
    EXPECT_TRUE(within) << within.error().text();
    EXPECT_TRUE(client->is_open());
    // is_open only tells what the client believes; one more answered request shows that OBS kept
    // the connection too.
    EXPECT_TRUE(call(*client, "GetVersion"));
}

TEST_F(ObsClient, AVendorRequestWithoutDataLeavesRequestDataOut) {
    // OBS 29 refuses an empty requestData object with 403; left out, the vendor lookup runs.
    auto client = connected();
    auto reply = run_async(pool, client->call_vendor("korvane-test-absent", "get_current_scenes"));
    // Not found is the answer wanted here: it shows that OBS got as far as looking for the vendor.
    ASSERT_FALSE(reply);
    EXPECT_TRUE(reply.error().is_status(obsws::status::resource_not_found)) << reply.error().text();
}

TEST_F(ObsClient, ABurstOfPipelinedRequestsReachesEachCaller) {
    auto client = connected();
    constexpr int n = 100;
    // OBS writes persistent data with a read-modify-write of one file, so concurrent writes
    // would lose each other: write in one serial batch, then read all at once.
    std::vector<obsws::BatchRequest> writes;
    for (int i = 0; i < n; ++i)
        writes.push_back({"SetPersistentData", persistent("burst-" + std::to_string(i), "value " + std::to_string(i))});
    auto written = run_async(pool, client->call_batch(writes));
    ASSERT_TRUE(written) << written.error().text();

    // Every request is sent before any answer is awaited.
    std::vector<std::future<obsws::Reply<json>>> futures;
    // co_spawn starts each call on the pool and returns at once, so up to 100 requests wait for
    // answers together on one connection.
    for (int i = 0; i < n; ++i)
        futures.push_back(asio::co_spawn(pool, client->call("GetPersistentData", persistent("burst-" + std::to_string(i))),
                                         asio::use_future));
    // Answers are collected by slot, whatever order they came in. Each slot holds its own number,
    // so a reply handed to the wrong caller shows up as another slot's value.
    for (int i = 0; i < n; ++i) {
        auto reply = futures[i].get();
        ASSERT_TRUE(reply) << reply.error().text();
        EXPECT_EQ(reply->value("slotValue", json()), "value " + std::to_string(i)) << reply->dump();
    }
}

TEST_F(ObsClient, ABatchAnswersEachRequestInOrderAndCanHaltOnFailure) {
    auto client = connected();
    // The third request is meant to fail: what becomes of the fourth tells the two batch modes
    // apart.
    std::vector<obsws::BatchRequest> requests = {
        {"SetPersistentData", persistent("batch-slot", "first")},
        {"GetPersistentData", persistent("batch-slot")},
        {"GetSceneItemList", json{{"sceneName", "no such scene here"}}},
        {"GetVersion"},
    };
    auto results = run_async(pool, client->call_batch(requests));
    ASSERT_TRUE(results) << results.error().text();
    ASSERT_EQ(results->size(), 4u);
    EXPECT_EQ((*results)[1].type, "GetPersistentData");
    ASSERT_TRUE((*results)[1].reply);
    EXPECT_EQ((*results)[1].reply->value("slotValue", json()), "first");
    // A refused request is an error in its own result only; the batch itself succeeds and
    // GetVersion after it still runs.
    EXPECT_TRUE((*results)[2].reply.error().is_status(obsws::status::resource_not_found));
    EXPECT_TRUE((*results)[3].reply);

    auto halted = run_async(pool, client->call_batch(requests, {.halt_on_failure = true}));
    ASSERT_TRUE(halted) << halted.error().text();
    // Three results, not four: the failed request is still reported, and GetVersion, which never
    // ran, has no entry.
    EXPECT_EQ(halted->size(), 3u);
}

TEST_F(ObsClient, ACancelledRequestDropsItsLateReplyAndTheClientGoesOn) {
    // Through a relay that notes when the batch's answer went on to the client: the next answer
    // comes after it on the same connection, so the client meets the late one first.
    RequestRelay relay(ObsInstance::shared().port());
    auto connecting = connect(ObsInstance::shared().password(), 0, relay.port());
    ASSERT_TRUE(connecting) << connecting.error().text();
    auto client = *connecting;
    // The coroutine reaches its captures through the lambda object, so the lambda has a name and
    // outlives the run.
    auto raced = [&]() -> asio::awaitable<bool> {
        std::vector<obsws::BatchRequest> slow = {{"Sleep", json{{"sleepMillis", 600}}}, {"GetVersion"}};
        // The batch sleeps 600 ms in OBS and the timer fires after 50 ms, so the timer wins and ||
        // cancels the call. Index 1 is the timer's side.
        auto winner = co_await (client->call_batch(slow) || sleep_for(50ms));
        co_return winner.index() == 1;
    };
    EXPECT_TRUE(run_async(pool, raced()));
    // Without this wait GetVersion could be sent and checked before the late answer had been
    // passed on, and the test would prove nothing about it.
    ASSERT_TRUE(relay.wait_for_reply("RequestBatch", 20s)) << "OBS never answered the batch";
    auto version = call(*client, "GetVersion");
    EXPECT_TRUE(version) << version.error().text();
}

TEST_F(ObsClient, EventsArriveAndReidentifyChangesTheSubscriptions) {
    auto client = connected(obsws::subscription::scenes);
    // Taken before any scene is created, so that the first SceneCreated finds the stream already
    // there.
    auto events = client->events();
    auto next_scene_created = [&](std::chrono::milliseconds limit) -> std::optional<obsws::Event> {
        auto wait = [&]() -> asio::awaitable<std::optional<obsws::Event>> {
            for (;;) {
                auto got = co_await (events->next() || sleep_for(limit));
                // Each turn starts a new timer, so the limit is the longest silence between two
                // events, not the whole wait. Events of other types are skipped and start it
                // again.
                if (got.index() == 1) co_return std::nullopt;
                auto& event = std::get<0>(got);
                if (!event) co_return std::nullopt;
                if (event->type == "SceneCreated") co_return event;
            }
        };
        return run_async(pool, wait());
    };
    // Replies are ignored, since removing a scene that isn't there fails. It also runs before the
    // test, because a failed ASSERT leaves the function before the last line and the scenes stay
    // in OBS.
    auto cleanup = [&] {
        for (auto name : {"client-test scene 1", "client-test scene 2", "client-test scene 3", "client-test scene 4"})
            call(*client, "RemoveScene", json{{"sceneName", name}});
    };
    cleanup();

    ASSERT_TRUE(call(*client, "CreateScene", json{{"sceneName", "client-test scene 1"}}));
    auto created = next_scene_created(5s);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->data.value("sceneName", ""), "client-test scene 1");

    ASSERT_TRUE(run_async(pool, client->reidentify(obsws::subscription::none)));
    ASSERT_TRUE(call(*client, "CreateScene", json{{"sceneName", "client-test scene 2"}}));
    // An event that doesn't come can only be shown by waiting: one second of silence counts as
    // unsubscribed.
    EXPECT_FALSE(next_scene_created(1s));

    ASSERT_TRUE(run_async(pool, client->reidentify(obsws::subscription::scenes)));
    // OBS broadcasts events from a worker pool of its own and, on a starved machine, has been
    // seen not to deliver one at all. A second scene tells that apart from our side: its
    // event must come, and an event already queued when the wait gave up is a lost wake-up.
    ASSERT_TRUE(call(*client, "CreateScene", json{{"sceneName", "client-test scene 3"}}));
    std::string expected = "client-test scene 3";
    created = next_scene_created(10s);
    if (!created) {
        // try_next doesn't wait, so it finds only what is already queued: an event there came from
        // OBS and the fault is on the client's side. An empty queue leads on to the fourth scene.
        EXPECT_FALSE(events->try_next()) << "an event was queued but the wait never woke";
        expected = "client-test scene 4";
        ASSERT_TRUE(call(*client, "CreateScene", json{{"sceneName", expected}}));
        created = next_scene_created(10s);
    }
    ASSERT_TRUE(created);
    // The name matters as well as the arrival: an event for scene 2, made while unsubscribed,
    // would fail here.
    EXPECT_EQ(created->data.value("sceneName", ""), expected);
    cleanup();
}
