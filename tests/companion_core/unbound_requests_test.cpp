// The plugin's later requests in a fake OBS that lacks what they need: each names the missing
// function or the bad key, never a silent "ok".
#include "fake_host.h"

#include "obs-plugin/vendor.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;

// Every plugin handler is registered in a freshly reset fake, and each test then takes something
// away or sends a faulty request. Most replies are compared whole, so the exact error text is part
// of what the tests hold fixed; changing a message in the plugin means changing it here.
struct UnboundRequestsTest : ::testing::Test {
    void SetUp() override {
        fake::reset();
        for (const auto& request : vendor::requests()) fake::host().requests[request.name] = request.handler;
    }
    void TearDown() override { fake::detach(); }
};

TEST_F(UnboundRequestsTest, WithoutOBSsTaskQueueNothingIsDoneOffItsThread) {
    fake::host().absent = {"obs_queue_task"};
    // The requests that need keys carry them, so a lost key can't be what gets reported. The
    // sources and scenes they name were never added, so the queue has to be checked before
    // anything is looked up in OBS.
    const std::pair<const char*, json> requests[] = {
        {"list_devices", {{"kind", "pulse_input_capture"}, {"property", "device_id"}}},
        {"monitoring_device", json::object()},
        {"probe_input", {{"input_name", "Mic"}}},
        {"mono", {{"input_name", "Mic"}}},
        {"stream_keyframes", json::object()},
        {"reset_video", {{"base_width", 1920}, {"base_height", 1080}, {"output_width", 1920},
                         {"output_height", 1080}, {"fps_numerator", 30}, {"fps_denominator", 1}}},
        {"set_scale_filters", {{"scene", "Korvane A"}}},
        {"arm_iso", {{"id", "c1"}, {"source", "Cam"}, {"name", "Cam 1"}}},
        {"stop_iso", json::object()},
        {"disarm_isos", json::object()},
        {"start_portrait_out", {{"scene", "Korvane A · Portrait"}, {"server", "rtmp://127.0.0.1/live"}, {"key", "k"}}},
        {"stop_portrait_out", json::object()},
    };
    for (const auto& [type, request] : requests)
        EXPECT_EQ(fake::call(type, request), json({{"ok", false}, {"error", "obs_queue_task unavailable"}})) << type;
}

TEST_F(UnboundRequestsTest, MissingKeysAreNamed) {
    // Each row holds a request, its keys and the exact error. Several leave out a single key while
    // the others are fine, as start_portrait_out does with its scene. For numbers, an absent value
    // and one out of range share a text: hold_saves refuses 600 because it stops at 60, and
    // reset_video fails on output_width 0 alone, as its range starts at 1.
    const std::tuple<const char*, json, const char*> cases[] = {
        {"list_devices", {{"kind", "v4l2_input"}}, "kind and property are required"},
        {"monitoring_device", {{"id", "default"}}, "both \"name\" and \"id\" are required to set a device"},
        {"main_window", json::object(), "show is required"},
        {"set_scale_filters", {{"lanczos", "1"}}, "no scene named"},
        {"arm_iso", {{"id", "c1"}, {"source", "Cam"}}, "id, source and name are required"},
        {"start_iso", {{"id", "c1"}, {"source", "Cam"}}, "id, source and path are required"},
        {"start_site_out", {{"id", "s"}, {"share", "obs"}, {"server", "rtmp://127.0.0.1/live"}},
         "id, share, server and key are required"},
        {"start_portrait_out", {{"server", "rtmp://127.0.0.1/live"}, {"key", "k"}},
         "server and key are required, and scene unless following Program"},
        {"hold_saves", json::object(), "\"seconds\" must be a whole number from 1 to 60"},
        {"hold_saves", {{"seconds", 600}}, "\"seconds\" must be a whole number from 1 to 60"},
        {"reset_video", {{"base_width", 1920}, {"base_height", 1080}, {"output_width", 0}, {"output_height", 1080},
                         {"fps_numerator", 30}, {"fps_denominator", 1}},
         "reset_video needs six whole numbers from 1 to 16384: base_width, base_height, output_width, "
         "output_height, fps_numerator, fps_denominator"},
    };
    for (const auto& [type, request, error] : cases)
        EXPECT_EQ(fake::call(type, request), json({{"ok", false}, {"error", error}})) << type;
    // A name that would leave the recording folder is refused before anything reaches OBS.
    json escape = fake::call("arm_iso", {{"id", "c1"}, {"source", "Cam"}, {"name", "../../escape"}});
    // All three keys are present here, and unlike in the table only the refusal is checked, not
    // its wording.
    EXPECT_EQ(escape["ok"], false);
}

// stream_keyframes reports per encoder: "ok" is false and each of the two encoders has its own
// error key, with no common "error". The later calls go through requests that stop at other gaps.
TEST_F(UnboundRequestsTest, KeyframesNameWhatTheEncodersLack) {
    // The fake OBS has none of libobs's encoder functions.
    EXPECT_EQ(fake::call("stream_keyframes"),
              json({{"ok", false},
                    {"simple_video_stream_error", "libobs's encoder functions aren't reachable"},
                    {"simple_video_recording_error", "libobs's encoder functions aren't reachable"}}));
    // The task queue exists in this test and the scene is named, so this request and the next get
    // past those checks and stop at the libobs functions they use.
    EXPECT_EQ(fake::call("set_scale_filters", {{"scene", "Korvane A"}}),
              json({{"ok", false}, {"error", "required libobs symbols unavailable"}}));
    EXPECT_EQ(fake::call("mono", {{"input_name", "Mic"}}),
              json({{"ok", false}, {"error", "required libobs symbols unavailable"}}));
    // Without the frontend's deferral nothing is held, and there is nothing to let go.
    EXPECT_EQ(fake::call("hold_saves", {{"seconds", 5}}), json({{"ok", false}, {"error", "this OBS can't defer its saves"}}));
    // Letting go without a hold is no failure: "was_held" tells the two cases apart, so a caller
    // may release without knowing whether its hold succeeded.
    EXPECT_EQ(fake::call("release_saves"), json({{"ok", true}, {"was_held", false}}));
    // Not streaming: the figures say so and make nothing up.
    EXPECT_EQ(fake::call("stream_quality"), json({{"ok", true}, {"configured_video_kbps", 0}, {"configured_audio_kbps", 0},
                                                  {"encoder", ""}, {"sampled", false}}));
    // Status of an unknown output never fails and carries no "ok".
    json status = fake::call("portrait_out_status", {{"id", "nobody"}});
    // Single keys are checked instead of the whole reply, so other status figures may be added
    // without breaking this test.
    EXPECT_EQ(status["known"], false);
    EXPECT_EQ(status["active"], false);
    EXPECT_FALSE(status.contains("ok"));
}

}  // namespace
