// A handle that goes while one of its requests still waits for OBS leaves nothing held for the
// handles after it: the monitor-type change holds a lock every handle of the program shares.
#include "obs/obs_handle.h"
#include "show_records/source_kinds.h"
#include "support/scripted_handle.h"

#include <gtest/gtest.h>

using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

TEST(HandleTeardown, AMonitorChangeStillWaitingDoesNotHoldTheNextHandlesChanges) {
    FakeObsServer obs;
    obs.on("GetInputAudioMonitorType", [](const Json& data) {
        if (data.value("inputName", "") == "Slow mic") return FakeReply::never_answer();
        return FakeReply::ok({{"monitorType", "OBS_MONITORING_TYPE_NONE"}});
    });
    obs.on("SetInputAudioMonitorType", [](const Json&) { return FakeReply::ok(); });
    {
        auto first = connect_scripted_handle(obs);
        first.handle->set_audio_monitor("Slow mic", show::AudioMonitor::MonitorAndOutput);
        ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetInputAudioMonitorType"));
    }
    auto second = connect_scripted_handle(obs);
    second.handle->set_audio_monitor("Desk mic", show::AudioMonitor::MonitorAndOutput);
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "SetInputAudioMonitorType")) << "the lock was left held";
    EXPECT_EQ(obs.requests_of("SetInputAudioMonitorType").front().data.value("inputName", ""), "Desk mic");
}
