// OBS killed while a request is in flight: the request fails with a clear report at once, the
// client says why it ended, and its event stream ends. Runs its own OBS, since it kills it.
#include "obsws/client.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/run_async.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
namespace asio = boost::asio;
using json = nlohmann::json;

TEST(ObsConnectionLoss, AKilledOBSFailsTheRequestInFlightAndEndsTheEvents) {
    ObsInstance obs;
    asio::thread_pool pool{2};
    obsws::ConnectOptions options;
    options.port = static_cast<std::uint16_t>(obs.port());
    options.password = obs.password();
    auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
    ASSERT_TRUE(client) << client.error().text();
    auto events = (*client)->events();

    // A batch that keeps OBS busy for 10 s. It makes a scene first, so a look from outside tells
    // when OBS has it in hand: only then is the call in flight when OBS dies.
    std::vector<obsws::BatchRequest> slow = {{"CreateScene", json{{"sceneName", "Batch In Hand"}}},
                                             {"Sleep", json{{"sleepMillis", 10'000}}}};
    auto pending = asio::co_spawn(pool, (*client)->call_batch(slow), asio::use_future);
    {
        ObsTestClient look(obs.port(), obs.password());
        // (OBS's own scene list takes it in on its UI thread: the source is there at once.)
        ASSERT_TRUE(eventually([&] {
            return look.request("GetSourceActive", {{"sourceName", "Batch In Hand"}})["requestStatus"].value("result", false);
        }, 10s)) << "OBS never started the batch";
    }
    ASSERT_EQ(pending.wait_for(0s), std::future_status::timeout) << "the batch ended before OBS was killed";
    auto killed_at = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(obs.pid(), SIGKILL), 0);

    ASSERT_EQ(pending.wait_for(5s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - killed_at, 5s);
    auto reply = pending.get();
    ASSERT_FALSE(reply);
    EXPECT_FALSE(reply.error().text().empty());
    EXPECT_FALSE((*client)->is_open());
    ASSERT_TRUE((*client)->end_reason());
    EXPECT_EQ((*client)->end_reason()->text(), reply.error().text());
    EXPECT_FALSE(run_async(pool, events->next()));

    // Later requests fail at once with the same report.
    auto after = run_async(pool, (*client)->call("GetVersion"));
    ASSERT_FALSE(after);
    EXPECT_EQ(after.error().text(), reply.error().text());
    std::cerr << "report: " << reply.error().text() << "\n";
}
