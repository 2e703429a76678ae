// Audio metering: the level arithmetic, the capture callback, Program membership, the role
// taps, the rescan requests and the levels event, in a fake OBS.
#include "fake_host.h"

#include "plugin-core/calldata.h"
#include "plugin-core/metering.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {
using json = nlohmann::json;
using namespace std::chrono_literals;

// Blocks of samples are handed to the capture callback as OBS would hand them, and the readings
// come back through take_levels(), through the audio sink or as vendor events from the emit loop.
// Scene taps and rescans decide which sources get that callback, which the fake counts per source.
// The level arithmetic and the layout table are tested without this fixture, as they need no host.
// Readings are kept by metering itself, so a test sees only what was captured since the last take.
struct MeteringTest : ::testing::Test {
    void SetUp() override { fake::reset(); }
    void TearDown() override { fake::detach(); }
};

TEST(MeteringMaths, ChannelLevels) {
    // The expected value is 20 * log10(peak * volume), so a peak of 1.0 at volume 0.5 gives -6.02
    // dB. A NaN sample is passed over rather than spoiling the peak. With one frame only the
    // leading 0.0 of this array is read, which gives the floor of -100; a volume of 1e-9 would be
    // -180 and is raised to that floor.
    const float full[] = {0.0f, 1.0f, -0.5f};
    const float half[] = {0.5f, -0.25f};
    const float with_nan[] = {std::numeric_limits<float>::quiet_NaN(), 0.5f};
    struct Case {
        const float* samples;
        std::uint32_t frames;
        float volume;
        bool muted;
        float expected;
    } cases[] = {
        {full, 3, 1.0f, false, 0.0f},       {full, 3, 0.5f, false, -6.0206f}, {half, 2, 1.0f, false, -6.0206f},
        {full, 3, 0.0f, false, -100.0f},    {full, 3, 1.0f, true, -100.0f},   {nullptr, 3, 1.0f, false, -100.0f},
        {with_nan, 2, 1.0f, false, -6.0206f}, {full, 1, 1.0f, false, -100.0f},  // silence
        {full, 3, 1e-9f, false, -100.0f},   // below the floor
    };
    for (const auto& c : cases)
        EXPECT_NEAR(metering::channel_level_db(c.samples, c.frames, c.volume, c.muted), c.expected, 1e-3);
    // With no channels the peak is the floor, not an error; otherwise the loudest channel decides.
    EXPECT_EQ(metering::overall_peak_db({}), -100.0f);
    EXPECT_EQ(metering::overall_peak_db({-20.0f, -3.0f}), -3.0f);
}

TEST(MeteringMaths, ChannelCountsBySpeakerLayout) {
    // Indexed by the speaker layout's number. Layouts without an entry, here 0, 7 and 9, are still
    // metered as one channel, but count 0 output channels, which keeps them away from the sink.
    std::size_t metered[] = {1, 1, 2, 3, 4, 5, 6, 1, 8, 1};
    std::size_t output[] = {0, 1, 2, 3, 4, 5, 6, 0, 8, 0};
    for (int layout = 0; layout <= 9; ++layout) {
        EXPECT_EQ(metering::metered_channels(layout), metered[layout]) << layout;
        EXPECT_EQ(metering::layout_channels(layout), output[layout]) << layout;
    }
}

// One call to the sink, copied out by value so that it can be checked after the callback has
// returned.
struct SinkCall {
    std::string name;
    std::uint32_t rate, frames;
    int layout;
    float gain;
    std::size_t channels;
};
// The sink is a plain function with no context argument, so its calls gather in a global. A test
// that installs it clears this first, or it would count calls from an earlier test.
std::vector<SinkCall> g_sink_calls;
void record_sink(const char* name, std::size_t length, std::uint32_t rate, int layout, std::uint32_t frames,
                 const float* const*, float gain, std::size_t channels) {
    // The name comes with its length, so the copy doesn't rely on a terminating zero.
    g_sink_calls.push_back({std::string(name, length), rate, frames, layout, gain, channels});
}

// The result points into planes and copies no samples, so planes must outlive it and must not be
// resized meanwhile. The frame count is taken from the first plane: there must be at least one,
// and the others must be as long. Unused channel pointers stay null.
audio_data block_of(std::vector<std::vector<float>>& planes) {
    audio_data data{};
    for (size_t c = 0; c < planes.size(); ++c) data.data[c] = reinterpret_cast<uint8_t*>(planes[c].data());
    data.frames = static_cast<uint32_t>(planes[0].size());
    return data;
}

TEST_F(MeteringTest, TheCaptureCallbackStoresReadingsAndFeedsTheSink) {
    g_sink_calls.clear();
    metering::set_audio_sink(record_sink);
    obs_source* mic = fake::add_source("Mic");
    mic->volume = 0.5f;
    std::vector<std::vector<float>> stereo = {{1.0f, -1.0f}, {0.25f, 0.0f}};
    audio_data block = block_of(stereo);
    metering::audio_capture_callback(nullptr, mic, &block, false);
    // The muted reading replaces the first in the levels, yet the sink receives both blocks, the
    // second with a gain of 0.
    metering::audio_capture_callback(nullptr, mic, &block, true);  // the newest reading wins

    obs_source* other = fake::add_source("Other");
    audio_data empty{};
    metering::audio_capture_callback(nullptr, other, &empty, false);  // no frames: nothing at all

    auto levels = metering::take_levels();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].name, "Mic");
    EXPECT_EQ(levels[0].peak_db, -100.0f);
    EXPECT_EQ(levels[0].channel_peaks, (std::vector<float>{-100.0f, -100.0f}));
    ASSERT_EQ(g_sink_calls.size(), 2u);
    EXPECT_EQ(g_sink_calls[0].name, "Mic");
    EXPECT_EQ(g_sink_calls[0].rate, 48000u);
    EXPECT_EQ(g_sink_calls[0].layout, 2);
    EXPECT_EQ(g_sink_calls[0].channels, 2u);
    EXPECT_EQ(g_sink_calls[0].gain, 0.5f);
    EXPECT_EQ(g_sink_calls[1].gain, 0.0f);  // muted
    // take_levels() empties the store, so a reading is handed out once.
    EXPECT_TRUE(metering::take_levels().empty());

    metering::audio_capture_callback(nullptr, mic, &block, false);
    levels = metering::take_levels();
    ASSERT_EQ(levels.size(), 1u);
    // The source's volume applies to every channel: 1.0 * 0.5 gives -6.02 dB and 0.25 * 0.5 =
    // 0.125 gives -18.06 dB. The overall peak is the louder of the two.
    EXPECT_NEAR(levels[0].channel_peaks[0], -6.0206f, 1e-3);
    EXPECT_NEAR(levels[0].channel_peaks[1], -18.0618f, 1e-3);
    EXPECT_NEAR(levels[0].peak_db, -6.0206f, 1e-3);
}

TEST_F(MeteringTest, ChannelsFollowOBSsOutputLayout) {
    g_sink_calls.clear();
    metering::set_audio_sink(record_sink);
    obs_source* source = fake::add_source("Surround");
    // Eight filled planes are offered each time, so the number of channels metered can only come
    // from OBS's output layout.
    std::vector<std::vector<float>> planes(8, std::vector<float>(4, 0.5f));
    audio_data block = block_of(planes);

    fake::host().audio.speakers = SPEAKERS_5POINT1;
    metering::audio_capture_callback(nullptr, source, &block, false);
    EXPECT_EQ(metering::take_levels()[0].channel_peaks.size(), 6u);

    fake::host().audio.speakers = SPEAKERS_UNKNOWN;  // outside the table: one channel, no sink
    metering::audio_capture_callback(nullptr, source, &block, false);
    EXPECT_EQ(metering::take_levels()[0].channel_peaks.size(), 1u);

    fake::host().audio_info_available = false;
    metering::audio_capture_callback(nullptr, source, &block, false);
    EXPECT_EQ(metering::take_levels()[0].channel_peaks.size(), 1u);
    // Only the 5.1 block reached the sink; without a known layout a source is still metered, on
    // one channel.
    EXPECT_EQ(g_sink_calls.size(), 1u);
}

TEST_F(MeteringTest, ProgramMembershipAndRoleTapsFollowTheScenes) {
    obs_source* a = fake::add_source("Korvane A", true);
    obs_source* b = fake::add_source("Korvane B", true);
    obs_source* cam = fake::add_source("Cam");
    obs_source* mic = fake::add_source("Mic");
    a->children = {cam, mic};
    b->children = {mic};
    fake::host().program_scene = "Korvane A";
    fake::host().preview_scene = "Korvane B";
    fake::host().studio_mode = true;

    // Each pass works with the roles the previous one asked OBS's UI thread for.
    fake::host().hold_unwaited_ui_tasks = true;
    // The order matters: the taps are set from the roles already known, and only then does the UI
    // task run that fetches the roles for the next pass.
    auto pass = [] {
        metering::attach_scene_audio_taps();
        fake::run_pending_ui_tasks();
    };
    pass();
    // No roles were known during the first pass, so nothing is tapped yet.
    EXPECT_EQ(a->capture_callbacks, 0);
    pass();
    EXPECT_EQ(a->capture_callbacks, 1);
    EXPECT_EQ(b->capture_callbacks, 1);
    EXPECT_TRUE(metering::source_is_on_program("Cam"));
    EXPECT_TRUE(metering::source_is_on_program("Mic"));
    // Membership follows the Program scene alone: "Mic" counts because it is in both scenes, but
    // the Preview scene itself does not.
    EXPECT_FALSE(metering::source_is_on_program("Korvane B"));
    EXPECT_EQ(fake::log_lines_with("attached real audio tap to program scene 'Korvane A'").size(), 1u);
    EXPECT_EQ(fake::log_lines_with("attached real audio tap to preview scene 'Korvane B'").size(), 1u);

    // Passes that find the same roles keep exactly one registration, silently.
    pass();
    EXPECT_EQ(a->capture_callbacks, 1);
    EXPECT_EQ(fake::log_lines_with("attached real audio tap").size(), 2u);

    // Studio mode off: the Preview tap leaves its scene.
    fake::host().studio_mode = false;
    pass();
    // The pass before this one still worked with the old roles; this one has learned that there is
    // no Preview and removes the tap.
    pass();
    EXPECT_EQ(b->capture_callbacks, 0);
    b->children.clear();
    a->children = {cam};
    // The roles are the same and only the scene's contents changed, so a single pass is enough to
    // forget "Mic".
    pass();
    EXPECT_FALSE(metering::source_is_on_program("Mic"));
    // A count of 1 shows that the passes gave back the references they took while walking the
    // scenes, even with the tap on this one still in place.
    EXPECT_EQ(a->refs, 1);
    EXPECT_EQ(b->refs, 1);
}

TEST_F(MeteringTest, RescanRequestsTapEveryInputUnlessPaused) {
    obs_source* mic = fake::add_source("Mic");
    obs_data_t* reply = fake::data_from(json::object());
    metering::handle_rescan_now(nullptr, reply, nullptr);
    // A second rescan finds the input already tapped and must not add another registration, or
    // each block would be metered twice.
    metering::handle_rescan_now(nullptr, reply, nullptr);
    EXPECT_EQ(fake::to_json(reply), json({{"ok", true}}));
    EXPECT_EQ(mic->capture_callbacks, 1);
    fake::release(reply);

    // Each call gets a fresh reply object, so an "error" left by one answer can't show up in the
    // next.
    auto answer = [](void (*handler)(obs_data_t*, obs_data_t*, void*)) {
        obs_data_t* out = fake::data_from(json::object());
        handler(nullptr, out, nullptr);
        json result = fake::to_json(out);
        fake::release(out);
        return result;
    };
    EXPECT_EQ(answer(metering::handle_pause_rescan), json({{"ok", true}}));
    EXPECT_EQ(answer(metering::handle_rescan_now), json({{"ok", false}, {"error", "rescan paused or shutting down"}}));
    EXPECT_EQ(answer(metering::handle_resume_rescan), json({{"ok", true}}));
    EXPECT_EQ(answer(metering::handle_rescan_now), json({{"ok", true}}));
}

TEST_F(MeteringTest, TheEmitLoopSendsReadingsAndAnEmptyHeartbeatAtMostOnceASecond) {
    // The loop sends its events through this vendor, so it is stored before the loop starts.
    metering::VENDOR.store(vendor_api::register_vendor("korvane"));
    ASSERT_NE(metering::VENDOR.load(), nullptr);
    obs_source* mic = fake::add_source("Mic");
    std::vector<std::vector<float>> mono = {{0.5f, 0.5f}};
    audio_data block = block_of(mono);
    metering::spawn_emit_loop();
    for (int i = 0; i < 5; ++i) {
        metering::audio_capture_callback(nullptr, mic, &block, false);
        std::this_thread::sleep_for(100ms);
    }
    // With the readings gone quiet, the heartbeat follows within a second (later when loaded).
    auto heartbeats = [] {
        // The loop's own thread appends to the events, so they are read under the fake's lock.
        std::lock_guard hold(fake::host().lock);
        return std::count_if(fake::host().events.begin(), fake::host().events.end(),
                             [](const fake::Event& event) { return event.data["levels"].empty(); });
    };
    EXPECT_TRUE(test_support::eventually([&] { return heartbeats() >= 1; }, 20s));
    // Stopping the loop before the events are copied means the counts below describe a finished
    // run.
    metering::shutdown();

    std::vector<fake::Event> events;
    {
        std::lock_guard hold(fake::host().lock);
        events = fake::host().events;
    }
    int with_mic = 0, empty = 0;
    for (const auto& event : events) {
        ASSERT_EQ(event.type, "audio_levels");
        if (event.data["levels"].empty()) ++empty;
        else ++with_mic;
    }
    // Five readings were made, but two that fall between the same sends merge into one, as the
    // newest wins. A loaded machine may therefore show fewer events, never more than five.
    EXPECT_GE(with_mic, 3);
    EXPECT_LE(with_mic, 5);
    EXPECT_GE(empty, 1);
    // Heartbeats are held to one a second, so a short quiet stretch may bring a second one but not
    // a stream of them.
    EXPECT_LE(empty, 2);
}

}  // namespace
