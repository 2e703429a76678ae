// The capture lists, the settings audit and the output poller on Debian's OBS: a probe input is
// made, read and gone again; a media input's settings compare as OBS holds them; the poller
// reports every output idle.
#include "layer_fixture.h"
#include "obs/obs_device_lists.h"
#include "obs/output_poll.h"
#include "obs/settings_audit.h"

using Json = nlohmann::json;

namespace {

bool input_exists(test_support::ObsTestClient& inspect, const std::string& name) {
    const auto input_list = inspect.call("GetInputList", Json::object());
    for (const auto& input : input_list["inputs"])
        if (input.value("inputName", "") == name) return true;
    return false;
}

// A removed input stays listed until OBS has let go of it, which a busy machine makes take a
// while (a screen capture's thread has to end first).
bool input_goes(test_support::ObsTestClient& inspect, const std::string& name) {
    return test_support::eventually([&] { return !input_exists(inspect, name); }, std::chrono::seconds(20));
}

}  // namespace

TEST_F(ObsLayer, TheMicrophoneProbeListsAndLeavesNoInputBehind) {
    auto kinds = obs::discover_input_kinds({"pulse_input_capture", "pulse_output_capture"});
    auto listed = run(obs::list_capture_devices(*client(), obs::InputRole::Microphone, kinds, false));
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_FALSE(listed->from_plugin);
    EXPECT_TRUE(input_goes(*inspect, "__probe_audio_input_device"));
}

TEST_F(ObsLayer, DisplaysAreListedThroughTheProbe) {
    auto listed = run(obs::list_displays(*client(), false));
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_FALSE(listed->entries.empty()) << "Xvfb has a screen";
    EXPECT_TRUE(input_goes(*inspect, "__probe_capture_display"));
}

TEST_F(ObsLayer, TheAuditComparesAMediaInputAsOBSHoldsIt) {
    const std::string input = "audit clip";
    inspect->request("CreateInput", {{"sceneName", "Korvane Required"}, {"inputName", input}, {"inputKind", "ffmpeg_source"},
                                     {"inputSettings", {{"looping", false}, {"local_file", "/nowhere/clip.mp4"}}},
                                     {"sceneItemEnabled", false}});
    obs::ShotInputSettings expected;
    expected.input = input;
    expected.file = "/nowhere/clip.mp4";
    expected.monitor = show::AudioMonitor::Off;
    EXPECT_TRUE(run(obs::audit_input_settings(*client(), expected)).empty());
    expected.looping = true;
    auto found = run(obs::audit_input_settings(*client(), expected));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].key + " " + found[0].expected + " " + found[0].actual, "looping true false");
    expected.input = "no such input";
    EXPECT_TRUE(run(obs::audit_input_settings(*client(), expected)).empty())
        << "every request fails, so nothing is compared";
    remove_input(input);
}

TEST_F(ObsLayer, AnOutputRoundReportsEveryOutputIdle) {
    auto polled = run(obs::poll_outputs_once(*client()));
    ASSERT_TRUE(polled);
    EXPECT_FALSE(polled->stream_active);
    EXPECT_FALSE(polled->record_active);
    EXPECT_FALSE(polled->replay_buffer_active);
    for (const auto& output : polled->outputs) EXPECT_NE(output.kind, "korvane_video_feed");
}
