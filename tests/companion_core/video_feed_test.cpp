// The video feed requests in a fake OBS: the request's key rules, OBS 29's raw-video callback
// feeding a frame ring, the replies when OBS lacks what a feed needs, and OBS's exit.
#include "fake_host.h"

#include "plugin-core/metering.h"
#include "plugin-core/shm_ring.h"
#include "obs-plugin/ndi_ffi.h"
#include "obs-plugin/video_tap.h"
#include "obs-plugin/vendor.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {
using json = nlohmann::json;
using namespace std::chrono_literals;

// Each test gets its own temporary folder for the frame rings and a fake OBS that reports 1280x720
// NV12 video at 30 fps. The feeds are started and stopped through the registered requests, while
// frames and OBS events are pushed in by hand.
struct VideoFeedTest : ::testing::Test {
    test_support::TempDir temp;
    // Unset, so that the folder for the rings is derived from TMPDIR, which SetUp points at this
    // test's temporary folder; the ring's path is checked against it below.
    test_support::ScopedEnv env{"XDG_RUNTIME_DIR", std::nullopt};

    void SetUp() override {
        env.set("TMPDIR", temp.path().string());
        fake::reset();
        for (const auto& request : vendor::requests()) fake::host().requests[request.name] = request.handler;
        obs_video_info ovi{};
        ovi.fps_num = 30;
        ovi.fps_den = 1;
        ovi.base_width = ovi.output_width = 1280;
        ovi.base_height = ovi.output_height = 720;
        ovi.output_format = VIDEO_FORMAT_NV12;
        fake::host().video = ovi;
    }
    void TearDown() override { fake::detach(); }
};

// An NV12 frame of one colour with padded rows, as libobs hands it over.
struct SolidFrame {
    // These own the bytes that frame.data points into, so a SolidFrame has to outlive each
    // delivery, and a copy's frame would still point into the original's buffers.
    std::vector<std::uint8_t> luma, chroma;
    video_data frame{};
    SolidFrame(std::uint32_t width, std::uint32_t height, std::uint8_t y, std::uint8_t cb, std::uint8_t cr) {
        // The 32 bytes of padding make row handling visible: for 320x180 a row takes 352 bytes, so
        // luma is 352 * 180 = 63360 bytes and chroma, with half the rows, 31680.
        std::uint32_t stride = width + 32;
        luma.assign(stride * height, y);
        chroma.resize(stride * (height / 2));
        // NV12 interleaves its chroma as Cb, Cr pairs, hence the step of two; the bound keeps the
        // second write of a pair inside the buffer.
        for (std::size_t i = 0; i + 1 < chroma.size(); i += 2) chroma[i] = cb, chroma[i + 1] = cr;
        frame.data[0] = luma.data();
        frame.data[1] = chroma.data();
        frame.linesize[0] = frame.linesize[1] = stride;
    }
};

// Program alone, on its default raw path, is the feed that can run in this fake without an output
// type. Both sides are even and in range, so the size is used as given.
const json program_only = {{"preview", false}, {"program", true}, {"width", 320}, {"height", 180}};

}  // namespace

TEST(VideoFeedKeys, SidesAreClampedAndEven) {
    using video_tap::feed_side;
    // Sides are held to 16..3840, and odd ones go down, as 641 does to 640; NV12 halves both sides
    // for chroma, so they must be even. A negative has to be clamped while still signed: -5 gives
    // 16, whereas wrapped to unsigned it would end at 3840.
    EXPECT_EQ(feed_side(15, 640), 16u);
    EXPECT_EQ(feed_side(3841, 640), 3840u);
    EXPECT_EQ(feed_side(641, 640), 640u);
    EXPECT_EQ(feed_side(-5, 640), 16u);
    EXPECT_EQ(feed_side(std::nullopt, 640), 640u);
    EXPECT_EQ(feed_side(std::nullopt, 360), 360u);
}

TEST_F(VideoFeedTest, RequestKeysTakeTheirRulesAndDefaults) {
    // Reads the keys without starting a feed. The data object is released before the config is
    // returned, so the config must not depend on it afterwards.
    auto config_of = [](const json& request) {
        obs_data_t* data = fake::data_from(request);
        auto config = video_tap::config_from_request(data);
        fake::release(data);
        return config;
    };
    auto defaults = config_of(json::object());
    EXPECT_TRUE(defaults.preview && defaults.program && defaults.program_raw);
    EXPECT_FALSE(defaults.ndi || defaults.portrait);
    EXPECT_EQ(defaults.width, 640u);
    EXPECT_EQ(defaults.height, 360u);
    EXPECT_EQ(defaults.portrait_width, 540u);
    EXPECT_EQ(defaults.portrait_base_height, 1920u);

    struct Case {
        json request;
        bool program_raw, ndi;
    };
    // Values match exactly: another case or a trailing space isn't recognised and falls back to
    // the default, without an error. So "VIEW" stays on the raw path and "NDI" stays off NDI.
    const Case cases[] = {
        {{{"program_path", "view"}}, false, false},
        {{{"program_path", "VIEW"}}, true, false},
        {{{"program_path", "view "}}, true, false},
        {{{"transport", "ndi"}}, true, true},
        {{{"transport", "NDI"}}, true, false},
    };
    for (const auto& c : cases) {
        auto config = config_of(c.request);
        EXPECT_EQ(config.program_raw, c.program_raw) << c.request.dump();
        EXPECT_EQ(config.ndi, c.ndi) << c.request.dump();
    }
    EXPECT_EQ(config_of({{"width", 15}, {"height", 641}}).height, 640u);
}

TEST_F(VideoFeedTest, ProgramOnTheRawPathFillsItsRingThroughObs29sCallback) {
    json reply = fake::call("start_video_feed", program_only);
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(reply["program_active"], true);
    EXPECT_EQ(reply["preview_active"], false);
    EXPECT_EQ(reply["program_path"], "raw");
    EXPECT_EQ(reply["program_transport"], "shm");
    EXPECT_EQ(reply["program_source"], "main mix");
    EXPECT_EQ(reply["program_ndi_name"], "Korvane Program");
    std::string ring = reply["program_ring"];
    // The ring lies one folder below the temporary one, hence the two steps up.
    EXPECT_EQ(std::filesystem::path(ring).parent_path().parent_path(), temp.path());
    ASSERT_EQ(fake::host().raw_video_callbacks.size(), 1u);
    // The conversion asked of OBS carries the feed's 320x180, not the 1280x720 of the main video,
    // so frames arrive already scaled.
    const auto& conversion = fake::host().raw_video_callbacks[0].first;
    EXPECT_EQ(conversion.format, VIDEO_FORMAT_NV12);
    EXPECT_EQ(conversion.width, 320u);
    EXPECT_EQ(conversion.height, 180u);

    SolidFrame red(320, 180, 63, 102, 240);
    for (int i = 0; i < 4; ++i) fake::deliver_raw_frame(&red.frame);
    // A frame that doesn't fit the feed is skipped and counted nowhere.
    SolidFrame narrow(320, 180, 0, 0, 0);
    // A row of 100 bytes can't hold 320 luma pixels; copying it as if it did would read past each
    // row.
    narrow.frame.linesize[0] = 100;
    fake::deliver_raw_frame(&narrow.frame);

    auto reader = shm_ring::RingReader::open(ring);
    ASSERT_TRUE(reader) << reader.error();
    shm_ring::Frame frame;
    ASSERT_EQ(reader->take_newest(frame), shm_ring::Take::Frame);
    // Four good frames were delivered before the narrow one, so a count of 5 would mean that the
    // bad frame was written too.
    EXPECT_EQ(frame.frames_written, 4u);
    EXPECT_EQ(frame.pixels[0], 63);
    // The ring holds rows without padding: chroma begins at 320 * 180 = 57600, not at the source's
    // 63360. Cb comes first and Cr follows it.
    EXPECT_EQ(frame.pixels[320 * 180], 102);
    EXPECT_EQ(frame.pixels[320 * 180 + 1], 240);

    json status = fake::call("video_feed_status");
    EXPECT_EQ(status["program_frames_in"], 4);
    EXPECT_EQ(status["program_frames_sent"], 4);
    EXPECT_EQ(status["program_send_ns_total"], 0);

    // The same settings again leave the feed running as it is.
    EXPECT_EQ(fake::call("start_video_feed", program_only)["ok"], true);
    EXPECT_EQ(fake::log_lines_with("video feed 'Korvane Program' stopped").size(), 0u);
    EXPECT_EQ(fake::call("video_feed_status")["program_frames_in"], 4);

    EXPECT_EQ(fake::call("stop_video_feed"), json({{"ok", true}}));
    // Stopping has to undo all that starting did: the ring file, the raw-video callback and the
    // frontend event callback.
    EXPECT_FALSE(std::filesystem::exists(ring));
    EXPECT_TRUE(fake::host().raw_video_callbacks.empty());
    EXPECT_TRUE(fake::host().event_callbacks.empty());
    EXPECT_EQ(fake::log_lines_with("video feed 'Korvane Program' stopped (Program, raw path): in=4 sent=4 dropped=0").size(), 1u);
    // Stopping with nothing running is ok too, so callers need not ask first.
    EXPECT_EQ(fake::call("stop_video_feed"), json({{"ok", true}}));
}

TEST_F(VideoFeedTest, WhatAFeedLacksIsNamedPerFeedAndTheOthersRun) {
    // No output kind registered: the view-path feeds fail; Program on the raw path runs.
    json reply = fake::call("start_video_feed", {{"width", 320}, {"height", 180}, {"portrait", true}});
    // "ok" is false as soon as one feed fails, even though Program runs; the "_active" keys tell
    // which feeds did start.
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["error"],
              "preview: output type not registered; portrait A: output type not registered; portrait B: output type "
              "not registered");
    EXPECT_EQ(reply["program_active"], true);
    EXPECT_EQ(reply["preview_active"], false);
    EXPECT_EQ(reply["portrait_a_active"], false);
    EXPECT_EQ(fake::log_lines_with("start_video_feed failed: preview: output type not registered").size(), 1u);
    // A failed feed leaves no ring behind.
    auto folder = shm_ring::ensure_private_folder();
    ASSERT_TRUE(folder);
    std::size_t rings = 0;
    // Each comparison adds 0 or 1, so this counts the .ring files; the one expected belongs to
    // Program, which is still running.
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) rings += entry.path().extension() == ".ring";
    EXPECT_EQ(rings, 1u);

    // Program has to be stopped first: a start with unchanged settings leaves a running feed
    // alone, and the cases below would never reach the function they lack.
    fake::call("stop_video_feed");
    struct Case {
        std::set<std::string> absent;
        std::string error;
    };
    // The first case takes away the older callback function, while the error names the newer one
    // ending in 2: it is reported once neither can be had. The queue's error has no "program: "
    // prefix because it concerns the request as a whole.
    const Case cases[] = {
        {{"obs_add_raw_video_callback"}, "program: obs_add_raw_video_callback2 unavailable"},
        {{"obs_get_video_info"}, "program: obs_get_video_info unavailable"},
        {{"obs_queue_task"}, "obs_queue_task unavailable"},
    };
    for (const auto& c : cases) {
        fake::take_away(c.absent);
        json failed = fake::call("start_video_feed", program_only);
        EXPECT_EQ(failed["error"], c.error);
        EXPECT_EQ(failed["program_active"], false);
        // Gives the functions back, so that each case lacks only its own.
        fake::host().absent.clear();
        fake::take_away({});
    }
    // Here the function exists but has no video to report, which gets a different error from the
    // function being absent.
    fake::host().video.reset();
    EXPECT_EQ(fake::call("start_video_feed", program_only)["error"],
              "program: obs_get_video_info returned false (video not initialised)");
    fake::host().ui_task_runs = false;
    metering::set_ui_thread_patience(50ms);
    EXPECT_EQ(fake::call("start_video_feed", program_only)["error"], "OBS's UI thread did not take the task in time");
    EXPECT_EQ(fake::call("stop_video_feed"),
              json({{"ok", false}, {"error", "OBS's UI thread did not take the task in time"}}));
}

TEST_F(VideoFeedTest, AfterObsExitsNoFeedStarts) {
    ASSERT_EQ(fake::call("start_video_feed", program_only)["ok"], true);
    ASSERT_EQ(fake::host().event_callbacks.size(), 1u);
    // The exit event reaches the plugin through the callback that starting the feed registered,
    // and the feed is taken down without a stop request.
    fake::send_frontend_event(OBS_FRONTEND_EVENT_EXIT);
    EXPECT_TRUE(fake::host().raw_video_callbacks.empty());
    EXPECT_TRUE(fake::host().event_callbacks.empty());
    json reply = fake::call("start_video_feed", program_only);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["error"], "OBS is exiting");
    // A refused start still lists all four feeds as inactive, so a caller can read the same keys
    // as after a normal start.
    for (const char* feed : {"preview", "program", "portrait_a", "portrait_b"})
        EXPECT_EQ(reply[std::string(feed) + "_active"], false) << feed;
    EXPECT_EQ(fake::call("video_feed_status")["ok"], true);
}

TEST_F(VideoFeedTest, WithoutAnNdiRuntimeTheNdiFeedsFailAndTheSearchIsLoggedOnce) {
    test_support::TempDir empty;
    env.set("NDI_RUNTIME_DIR_V6", empty.path().string());
    // Forgets the outcome of any earlier search, so that this one runs with the folder set above
    // and its log line is written again.
    ndi_ffi::reset_for_tests();
    json ndi = {{"transport", "ndi"}, {"width", 320}, {"height", 180}};
    for (int i = 0; i < 2; ++i) {
        json reply = fake::call("start_video_feed", ndi);
        EXPECT_EQ(reply["ok"], false);
        EXPECT_EQ(reply["error"],
                  "preview: NDI runtime not loaded/initialized; program: NDI runtime not loaded/initialized");
    }
    auto lines = fake::log_lines_with("NDI runtime not found - Preview monitor audio will be silent (VU meters are "
                                      "unaffected). Tried: " + empty.path().string() + "/libndi.so.6; ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("; libndi.so.6")) << lines[0];
    EXPECT_EQ(ndi_ffi::candidate_paths(nullptr).front(), "/usr/local/lib/korvane/libndi.so.6");
    // Leaves no search result from the empty folder to whichever test runs next.
    ndi_ffi::reset_for_tests();
}
