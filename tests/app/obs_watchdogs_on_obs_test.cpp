// The frame's watch over OBS against a scripted obs-websocket server: what the watchdogs ask of
// OBS reaches it as OBS would get it, on a clock the test moves.
#include "fakes.h"
#include "headless.h"
#include "scripted_obs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace app_test;
using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

struct WatchRig : ScriptedAppRig {
    WatchRig() {
        isolate_logs();
        server.on_vendor("korvane", "monitoring_device", [this](const Json&) {
            while (hold_reads) std::this_thread::sleep_for(5ms);
            return FakeReply::ok({{"ok", true}, {"devices", Json::array()}});
        });
        server.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
        start();
    }
    ~WatchRig() { hold_reads = false; }  // a held answer must not keep the server from stopping
    std::vector<Json> monitoring_requests() const {
        std::vector<Json> out;
        for (const auto& r : server.requests_of("CallVendorRequest"))
            if (r.data.value("requestType", "") == "monitoring_device") out.push_back(r.data.value("requestData", Json::object()));
        return out;
    }
    std::size_t monitoring_reads() const { return monitoring_requests().size(); }
    // While set, the plugin's answer to a monitoring read waits, as on an OBS whose UI thread is busy.
    std::atomic<bool> hold_reads{false};
    // Frames until the server has had `n` of what `count` counts; false when it never does. The
    // answers come from other threads: a loaded machine gives them seconds.
    bool frames_until(std::size_t n, const std::function<std::size_t()>& count) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            ui.frame(*app);
            if (count() >= n) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

}  // namespace

TEST(ObsWatchdogsOnObs, MonitoringDevicesAreReadAtTheConnectionAndEveryFiveSeconds) {
    WatchRig rig;
    ASSERT_TRUE(rig.frames_until(1, [&] { return rig.monitoring_reads(); }));
    std::this_thread::sleep_for(100ms);
    rig.ui.frame(*rig.app);
    const auto read = rig.monitoring_reads();
    EXPECT_EQ(rig.monitoring_requests().back(), Json::object()) << "asked without a choice, so the plugin only reports";
    rig.clock += 4900ms;
    rig.ui.frame(*rig.app);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(rig.monitoring_reads(), read) << "not before 5 s";
    rig.clock += 100ms;
    EXPECT_TRUE(rig.frames_until(read + 1, [&] { return rig.monitoring_reads(); }));
    rig.clock += 5s;
    EXPECT_TRUE(rig.frames_until(read + 2, [&] { return rig.monitoring_reads(); }));
}

// A read falling due while the last one is unanswered is not sent then, but as soon as the answer
// has come, not a whole period later.
TEST(ObsWatchdogsOnObs, AMonitoringReadDueWhileTheLastIsUnansweredGoesOnceItIsAnswered) {
    WatchRig rig;
    ASSERT_TRUE(rig.frames_until(1, [&] { return rig.monitoring_reads(); }));
    auto frames_for_a_while = [&] {
        for (int i = 0; i < 20; ++i) {
            rig.ui.frame(*rig.app);
            std::this_thread::sleep_for(10ms);
        }
    };
    frames_for_a_while();  // the connection's own reads, answered
    const auto read = rig.monitoring_reads();
    rig.hold_reads = true;
    rig.clock += 5s;
    ASSERT_TRUE(rig.frames_until(read + 1, [&] { return rig.monitoring_reads(); }));
    rig.clock += 5s;
    frames_for_a_while();
    EXPECT_EQ(rig.monitoring_reads(), read + 1) << "not sent while the last read is unanswered";
    rig.hold_reads = false;
    EXPECT_TRUE(rig.frames_until(read + 2, [&] { return rig.monitoring_reads(); })) << "sent once the answer came";
}

TEST(ObsWatchdogsOnObs, QueuedInputRemovalsGoToObsInOrder) {
    WatchRig rig;
    // The connection's own clean-up removes inputs too; only the queued ones are counted.
    auto queued = [&] {
        std::vector<std::string> names;
        for (const auto& r : rig.server.requests_of("RemoveInput"))
            if (r.data.value("inputName", "").starts_with("Korvane old")) names.push_back(r.data["inputName"]);
        return names;
    };
    for (const char* name : {"Korvane old 1", "Korvane old 2", "Korvane old 3"}) rig.app->obs_connection_desk().queue_input_removal(name);
    ASSERT_TRUE(rig.frames_until(3, [&] { return queued().size(); }));
    EXPECT_EQ(queued(), (std::vector<std::string>{"Korvane old 1", "Korvane old 2", "Korvane old 3"}));
    EXPECT_TRUE(rig.app->obs_connection_desk().obs_watch().inputs_to_remove.empty());
}
