// Closing Korvane with its own OBS connected: what OBS is asked while it quits.
#include "obs/obs_runtime.h"
#include "obs/output_poll.h"
#include "obs/shots/save_hold.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

TEST(ExitOnFakeObs, QuittingItsOwnObsMidRunLetsGoOfTheSavesTheRunHeldFirst) {
    // OBS's save on quitting does nothing while the saves are held: a show still opening when
    // Korvane closes lets go of them before OBS is asked to quit, and only then.
    for (const bool run_under_way : {true, false}) {
        test_support::AppOnFakeObs rig;
        std::vector<std::string> order;
        rig.server.on_vendor("korvane", "release_saves", [&order](const Json&) {
            order.push_back("release_saves");
            return FakeReply::ok({{"ok", true}, {"was_held", true}});
        });
        settings::AppSettings settings;
        settings.private_obs = true;
        rig.start(settings);
        std::optional<obs::SaveHoldTurn> job;  // one of the run's shot jobs, queued and not yet ended
        if (run_under_way) job.emplace(*rig.control->handle()->client());
        rig.app->on_exit();
        ASSERT_NE(std::find(rig.calls->begin(), rig.calls->end(), "quit_obs"), rig.calls->end());
        EXPECT_EQ(order, run_under_way ? std::vector<std::string>{"release_saves"} : std::vector<std::string>{})
            << (run_under_way ? "mid-run" : "no run");
    }
}
