// Closing Korvane with its own OBS connected: what OBS is asked while it quits.
#include "obs/obs_runtime.h"
#include "obs/output_poll.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using test_support::FakeReply;
using Json = nlohmann::json;
using namespace std::chrono_literals;

TEST(ExitOnFakeObs, QuittingItsOwnObsEndsTheOutputPollFirst) {
    test_support::AppOnFakeObs rig;
    for (const char* status : {"GetStreamStatus", "GetRecordStatus", "GetReplayBufferStatus"})
        rig.server.on(status, [](const Json&) { return FakeReply::ok({{"outputActive", false}}); });
    rig.server.on("GetOutputList", [](const Json&) { return FakeReply::ok({{"outputs", Json::array()}}); });
    settings::AppSettings settings;
    settings.private_obs = true;
    rig.start(settings);
    // The connection starts the poller; here the test does, on the App's own handle.
    auto* handle = rig.control->handle();
    handle->runtime().spawn("output poll", [client = handle->client(), events = handle->events(),
                                            paused = handle->outputs_poll_paused()] {
        return obs::poll_output_status(client, events, paused, {20ms, 20ms});
    });
    auto asked = [&] { return rig.server.requests_of("GetStreamStatus").size(); };
    ASSERT_TRUE(test_support::eventually([&] { return asked() >= 2; }, 20s));

    rig.app->on_exit();
    ASSERT_NE(std::find(rig.calls->begin(), rig.calls->end(), "quit_obs"), rig.calls->end());
    // OBS 29 crashes on a status request that comes while it quits. A round under way when
    // the exit came may still end; none starts after it.
    const auto at_exit = asked();
    std::this_thread::sleep_for(500ms);
    EXPECT_LE(asked(), at_exit + 1);
}
