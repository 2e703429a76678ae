// Stop Record and Stop Stream just after OBS started the output: OBS says the output is starting
// before it runs, and obs-websocket 5.1 answers the stop from what OBS's window knows, which takes
// in the start only after the output runs: meanwhile the stop is refused with 501, not running.
#include "obs/obs_handle.h"
#include "support/scripted_handle.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;
namespace ue = obs::ui_event;

namespace {

struct Output {
    std::string stop;
    void (obs::ObsHandle::*press)();
};

const Output outputs[] = {{"StopRecord", &obs::ObsHandle::stop_recording},
                          {"StopStream", &obs::ObsHandle::stop_streaming}};

// OBS as it answers while its window has yet to take in the start: `refusals` stops refused with
// 501, then the stop taken.
void answer_stops(FakeObsServer& obs, const Output& output, int refusals) {
    auto left = std::make_shared<std::atomic<int>>(refusals);
    obs.on(output.stop, [left](const Json&) {
        if (left->fetch_sub(1) > 0) return FakeReply::refused(501, "");
        return FakeReply::ok({{"outputPath", "/videos/2027-01-02 16-10-09.mkv"}});
    });
}

}  // namespace

TEST(OutputStop, AStopRefusedAsNotRunningIsAskedAgainUntilOBSTakesIt) {
    for (const auto& output : outputs) {
        FakeObsServer obs;
        answer_stops(obs, output, 3);
        auto connected = connect_scripted_handle(obs);
        (connected.handle.get()->*output.press)();
        ASSERT_TRUE(obs.wait_for_replies(4, 20s, output.stop)) << output.stop << " asked " << obs.requests_of(output.stop).size();
        const auto seen = connected.collect_until([](const auto&) { return false; }, 1s);
        EXPECT_TRUE(events_of<ue::Error>(seen).empty()) << output.stop << ": " << events_of<ue::Error>(seen).front().text;
        EXPECT_EQ(obs.requests_of(output.stop).size(), 4u) << output.stop;
        if (output.stop == "StopRecord") {
            const auto stopped = events_of<ue::RecordingStopped>(seen);
            ASSERT_EQ(stopped.size(), 1u);
            EXPECT_EQ(stopped[0].path, "/videos/2027-01-02 16-10-09.mkv");
        }
    }
}

// An output OBS goes on calling not running is said so once, when the stop has been asked a while.
TEST(OutputStop, AStopOBSGoesOnRefusingIsSaidOnce) {
    FakeObsServer obs;
    answer_stops(obs, outputs[0], 1'000);
    auto connected = connect_scripted_handle(obs);
    connected.handle->stop_recording();
    const auto seen = connected.collect_until([](const auto& seen) { return !events_of<ue::Error>(seen).empty(); }, 40s);
    const auto errors = events_of<ue::Error>(seen);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("501"), std::string::npos) << errors[0].text;
    EXPECT_TRUE(events_of<ue::RecordingStopped>(seen).empty());
    EXPECT_GT(obs.requests_of("StopRecord").size(), 1u);
}
