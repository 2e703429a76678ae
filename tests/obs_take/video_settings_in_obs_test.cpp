// OBS's video settings and monitoring device changed through the handle on Debian's real OBS:
// a new format is taken and the canvas follows it, a change while recording is not asked for and
// names the recording, and a chosen monitoring device is kept in OBS's profile.
#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "support/connected_handle.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using Json = nlohmann::json;
using test_support::events_of;

namespace {

class VideoInObs : public ::testing::Test {
protected:
    static inline test_support::ObsTestClient* inspect = nullptr;
    static inline test_support::ConnectedHandle* obs = nullptr;

    static void SetUpTestSuite() {
        if (obs) return;
        auto& instance = test_support::ObsInstance::shared();
        inspect = new test_support::ObsTestClient(instance.port(), instance.password());
        obs = new test_support::ConnectedHandle(test_support::connect_handle(instance, *inspect));
    }

    void SetUp() override {
        obs->events->drain();
        original = inspect->call("GetVideoSettings");
    }
    void TearDown() override {
        // Every test leaves OBS with the format it found.
        inspect->request("SetVideoSettings", original);
    }

    // Waits for the change's VideoSettings report; everything reported until then.
    std::vector<obs::UiEvent> until_video_settings() {
        auto seen = obs->collect_until(
            [](const auto& events) { return !events_of<obs::ui_event::VideoSettings>(events).empty(); });
        // The paused outputs are started again after the report: give them their moment.
        test_support::eventually([] { return !obs->handle->video_switching()->load(); });
        for (auto& e : test_support::drain_for(*obs->events, 100ms)) seen.push_back(std::move(e));
        return seen;
    }

    Json original;
};

std::vector<std::string> errors(const std::vector<obs::UiEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events_of<obs::ui_event::Error>(events)) out.push_back(e.text);
    return out;
}

}  // namespace

TEST_F(VideoInObs, ANewFormatIsTakenAndTheCanvasFollowsIt) {
    // An output that isn't there can't be resumed: it is named, and the change still goes through.
    obs->handle->set_video_settings({"korvane-missing-output"}, 960, 540, 640, 360, 25, 1);
    auto seen = until_video_settings();
    auto video = inspect->call("GetVideoSettings");
    EXPECT_EQ(video["baseWidth"], 960);
    EXPECT_EQ(video["baseHeight"], 540);
    EXPECT_EQ(video["outputWidth"], 640);
    EXPECT_EQ(video["outputHeight"], 360);
    EXPECT_EQ(video["fpsNumerator"], 25);
    EXPECT_EQ(video["fpsDenominator"], 1);
    auto reported = events_of<obs::ui_event::VideoSettings>(seen);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].base_width, 960u);
    EXPECT_EQ(reported[0].output_height, 360u);
    EXPECT_EQ(obs->handle->canvas_size().width, 960.0f);
    EXPECT_EQ(obs->handle->canvas_size().height, 540.0f);
    EXPECT_TRUE(events_of<obs::ui_event::VideoSwitchFailed>(seen).empty());
    auto texts = errors(seen);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Failed to resume 'korvane-missing-output' after applying video settings: ", 0), 0u)
        << texts[0];

    // Reading the settings again brings back what OBS has now.
    obs->handle->canvas_cell()->set({1.0f, 1.0f});
    obs->handle->refresh_video_settings();
    seen = until_video_settings();
    EXPECT_EQ(obs->handle->canvas_size().width, 960.0f);
    EXPECT_TRUE(errors(seen).empty());
}

TEST_F(VideoInObs, WhileRecordingNothingIsAskedOfOBSAndTheRecordingIsNamed) {
    test_support::TempDir folder;
    obs->handle->set_record_directory(folder.path().string());
    obs->collect_until([](const auto& events) { return !events_of<obs::ui_event::RecordDirectory>(events).empty(); });
    inspect->call("StartRecord");
    ASSERT_TRUE(test_support::eventually([] { return inspect->call("GetRecordStatus")["outputActive"].get<bool>(); },
                                         10s));

    // This OBS has no companion plugin: its own output list names the recording.
    const auto canvas = obs->handle->canvas_size();
    obs->handle->set_video_settings({}, 960, 540, 960, 540, 25, 1);
    auto seen = obs->collect_until(
        [](const auto& events) { return !events_of<obs::ui_event::VideoSwitchFailed>(events).empty(); });
    test_support::eventually([] { return !obs->handle->video_switching()->load(); });
    for (auto& e : test_support::drain_for(*obs->events, 100ms)) seen.push_back(std::move(e));
    const bool still_recording = inspect->call("GetRecordStatus")["outputActive"].get<bool>();
    inspect->call("StopRecord");

    auto failed = events_of<obs::ui_event::VideoSwitchFailed>(seen);
    ASSERT_EQ(failed.size(), 1u);
    ASSERT_EQ(failed[0].in_the_way.size(), 1u) << failed[0].text;
    EXPECT_EQ(failed[0].in_the_way[0].name, "simple_file_output");
    EXPECT_EQ(failed[0].in_the_way[0].kind, "ffmpeg_muxer");
    EXPECT_TRUE(errors(seen).empty()) << errors(seen).front();
    // OBS kept its format and the canvas its size; the recording went on.
    EXPECT_TRUE(events_of<obs::ui_event::VideoSettings>(seen).empty());
    EXPECT_EQ(obs->handle->canvas_size().width, canvas.width);
    EXPECT_EQ(inspect->call("GetVideoSettings"), original);
    EXPECT_TRUE(still_recording);
    EXPECT_TRUE(test_support::eventually([] { return !inspect->call("GetRecordStatus")["outputActive"].get<bool>(); },
                                         10s));
}

TEST_F(VideoInObs, AChosenMonitoringDeviceIsKeptInTheProfile) {
    auto parameter = [](const char* name) {
        auto reply = inspect->call("GetProfileParameter", {{"parameterCategory", "Audio"}, {"parameterName", name}});
        return reply.value("parameterValue", Json()).is_string() ? reply["parameterValue"].get<std::string>()
                                                                 : std::string();
    };
    auto name_before = parameter("MonitoringDeviceName");
    auto id_before = parameter("MonitoringDeviceId");

    obs->handle->set_monitoring_device(obs::ui_event::MonitoringDevice{"Korvane Test Monitor", "korvane-test-id"});
    EXPECT_TRUE(test_support::eventually([&] { return parameter("MonitoringDeviceId") == "korvane-test-id"; }));
    EXPECT_EQ(parameter("MonitoringDeviceName"), "Korvane Test Monitor");
    // This OBS runs without the companion plugin: nothing to report, and no error either.
    auto seen = test_support::drain_for(*obs->events, 300ms);
    EXPECT_TRUE(seen.empty());

    // Put back what was there (a parameter that wasn't set is removed again).
    for (auto [name, value] : {std::pair{"MonitoringDeviceName", name_before}, {"MonitoringDeviceId", id_before}}) {
        Json data = {{"parameterCategory", "Audio"}, {"parameterName", name}};
        if (!value.empty()) data["parameterValue"] = value;
        inspect->request("SetProfileParameter", data);
    }
}
