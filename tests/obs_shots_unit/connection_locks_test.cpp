// The locks jobs take turns on belong to one OBS connection: a job abandoned while holding one
// (its runtime stopped mid-request, as when an App closes or a connection is replaced) must not
// stall the jobs of the next connection.
#include "obs/shots/sound.h"
#include "obsws/client.h"
#include "support/fake_obs_server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;
using Json = nlohmann::json;
using test_support::FakeObsServer;
using test_support::FakeReply;

std::shared_ptr<obsws::Client> connect_on(asio::thread_pool& pool, const FakeObsServer& obs) {
    obsws::ConnectOptions options;
    options.port = obs.port();
    auto client = asio::co_spawn(pool, obsws::Client::connect(pool.get_executor(), options), asio::use_future).get();
    if (!client) throw std::runtime_error(client.error().text());
    return *client;
}

}  // namespace

TEST(ConnectionLocks, AJobAbandonedHoldingTheMonitorLockLeavesTheNextConnectionFree) {
    FakeObsServer obs;
    // The first connection's read of the monitoring type is never answered: its job holds the
    // lock when its runtime stops.
    obs.on("GetInputAudioMonitorType", [](const Json&) { return FakeReply::never_answer(); });
    {
        asio::thread_pool first{1};
        auto client = connect_on(first, obs);
        asio::co_spawn(first, obs::set_audio_monitor_if_needed(*client, "Mic", show::AudioMonitor::MonitorOnly),
                       asio::detached);
        ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetInputAudioMonitorType"));
        first.stop();
        first.join();
    }

    obs.on("GetInputAudioMonitorType",
           [](const Json&) { return FakeReply::ok({{"monitorType", "OBS_MONITORING_TYPE_NONE"}}); });
    obs.on("SetInputAudioMonitorType", [](const Json&) { return FakeReply::ok(); });
    asio::thread_pool second{2};
    auto client = connect_on(second, obs);
    auto change = asio::co_spawn(second, obs::set_audio_monitor_if_needed(*client, "Mic", show::AudioMonitor::MonitorOnly),
                                 asio::use_future);
    ASSERT_EQ(change.wait_for(5s), std::future_status::ready) << "the second connection waited on the first's lock";
    auto reply = change.get();
    ASSERT_TRUE(reply) << reply.error().text();
    EXPECT_TRUE(reply->changed);
}
