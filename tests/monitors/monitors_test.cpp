// The monitors: pictures converted exactly, feed sizes for each canvas, the strip's layout and
// badges, and the statuses a monitor shows from real ring files or, without one, from NDI
// through an in-process runtime.
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_layout.h"
#include "ndi/program_source.h"
#include "support/eventually.h"
#include "support/temp_dir.h"
#include "video_feeds/ring_frame.h"

#include <gtest/gtest.h>

#include <fmt/ranges.h>
#include <stb_image.h>

#include <cmath>
#include <cstring>
#include <mutex>

using namespace app;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Luma 16 is black and 235 white, so neutral 128 gives (128 - 16) * 255 / 219 = 130.4, stored as
// 130. The two rows with extreme chroma show channels that would leave the byte range held at 0 or
// 255.
TEST(MonitorPictures, SamplesBecomeTheseExactColours) {
    struct Case {
        std::uint8_t y, u, v;
        std::array<std::uint8_t, 4> rgba;
    };
    const std::vector<Case> cases = {
        {16, 128, 128, {0, 0, 0, 255}},       {235, 128, 128, {255, 255, 255, 255}},
        {128, 128, 128, {130, 130, 130, 255}}, {16, 128, 255, {199, 0, 0, 255}},
        {255, 255, 255, {255, 195, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(video_feeds::monitor_rgba(c.y, c.u, c.v), c.rgba) << int(c.y) << "," << int(c.u) << "," << int(c.v);
}

TEST(MonitorPictures, EachChromaPairCoversItsTwoByTwoBlock) {
    // 4 × 2: luma 16 everywhere; the left pair red-ish chroma, the right pair neutral.
    shm_ring::Frame frame{4, 2, 0, 1, {16, 16, 16, 16, 16, 16, 16, 16, 128, 255, 128, 128}};
    // The 12 bytes are eight luma, then one chroma row of two u, v pairs: (128, 255) for columns 0
    // and 1, (128, 128) for columns 2 and 3. Both picture rows share that chroma row.
    auto rgba = video_feeds::to_rgba(frame);
    ASSERT_TRUE(rgba);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(rgba->pixels[row * 16 + 0], 199);
        EXPECT_EQ(rgba->pixels[row * 16 + 4], 199);
        EXPECT_EQ(rgba->pixels[row * 16 + 8], 0);
    }
    // Too few bytes, or an odd side: nothing.
    frame.pixels.pop_back();
    EXPECT_FALSE(video_feeds::to_rgba(frame));
    // Nine bytes is exactly 3 * 2 * 3 / 2, so the byte count fits and only the odd width can be
    // the reason for refusal.
    shm_ring::Frame odd{3, 2, 0, 1, std::vector<std::uint8_t>(9, 16)};
    EXPECT_FALSE(video_feeds::to_rgba(odd));
}

TEST(MonitorPictures, EveryFrameBytesEqualThePixelRuleForEverySampleTriple) {
    // 518 × 512: chroma pair (cx, cy) holds u = cx, v = cy (the last columns repeat pairs, so a
    // row ends off the eight- and the four-pixel step); over 64 frames each pair's four pixels
    // take every luma value once.
    const std::uint32_t w = 518, h = 512;
    shm_ring::Frame frame{w, h, 0, 1, std::vector<std::uint8_t>(shm_ring::frame_bytes(w, h))};
    std::uint8_t* chroma = frame.pixels.data() + std::size_t{w} * h;
    for (std::uint32_t cy = 0; cy < h / 2; ++cy)
        for (std::uint32_t cx = 0; cx < w / 2; ++cx) {
            // There are 259 pairs across, so the cast wraps cx 256, 257 and 258 back to u 0, 1 and
            // 2. The 256 chroma rows give v each value once, so every (u, v) is present in each
            // frame.
            chroma[cy * w + cx * 2] = static_cast<std::uint8_t>(cx);
            chroma[cy * w + cx * 2 + 1] = static_cast<std::uint8_t>(cy);
        }
    std::size_t differing = 0;
    // Within a 2 × 2 block the lumas are 4k, 4k + 1, 4k + 2 and 4k + 3, so k = 0 gives 0 to 3 and
    // k = 63 gives 252 to 255. With all 65,536 chroma pairs in each frame, the 64 frames cover all
    // 16,777,216 sample triples.
    for (std::uint32_t k = 0; k < 64; ++k) {
        for (std::uint32_t row = 0; row < h; ++row)
            for (std::uint32_t x = 0; x < w; ++x)
                frame.pixels[std::size_t{row} * w + x] = static_cast<std::uint8_t>(4 * k + (row % 2) * 2 + x % 2);
        auto rgba = video_feeds::to_rgba(frame);
        ASSERT_TRUE(rgba);
        for (std::uint32_t row = 0; row < h; ++row)
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::size_t at = std::size_t{row} * w + x;
                // x & ~1u drops to the even column where the pair starts: x = 5 reads u at byte 4
                // and v at byte 5. row / 2 picks the chroma row that two luma rows share.
                const auto want = video_feeds::monitor_rgba(frame.pixels[at], chroma[(row / 2) * w + (x & ~1u)],
                                                            chroma[(row / 2) * w + (x & ~1u) + 1]);
                // The count goes up only when the bytes differ, as && stops before it otherwise.
                // It keeps counting past five while the messages stop, so a wrong conversion
                // doesn't print millions of lines.
                if (std::memcmp(want.data(), rgba->pixels.data() + at * 4, 4) != 0 && ++differing <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << row << " of frame " << k;
            }
    }
    EXPECT_EQ(differing, 0u);
}

TEST(MonitorPictures, AJpegOfTheFrameAtItsSize) {
    shm_ring::Frame frame{640, 360, 0, 1, std::vector<std::uint8_t>(shm_ring::frame_bytes(640, 360), 128)};
    auto jpeg = video_feeds::to_jpeg(frame);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 640u);
    EXPECT_EQ(jpeg->height, 360u);
    int w = 0, h = 0, channels = 0;
    // Reads the size from the encoded header without decoding the picture, so the bytes themselves
    // are checked, apart from the width and height the struct claims. FF D8 below is the marker
    // that opens a JPEG.
    ASSERT_TRUE(stbi_info_from_memory(jpeg->bytes.data(), static_cast<int>(jpeg->bytes.size()), &w, &h, &channels));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_EQ(jpeg->bytes[0], 0xFF);
    EXPECT_EQ(jpeg->bytes[1], 0xD8);
}

// Sizes scale so that the long side is 640: 2560 × 1080 gives 1080 * 640 / 2560 = 270. The short
// side has a floor of 160, which gives up the ratio on extreme canvases: 100 × 1000 would come to
// 64, and 10000 × 1 to less than 1. A canvas of 0 × 0 gets 640 × 360.
TEST(MonitorFeedSizes, LongSide640EvenSides) {
    struct Case {
        float w, h;
        FeedSize size;
    };
    const std::vector<Case> cases = {
        {1920, 1080, {640, 360}}, {1080, 1920, {360, 640}}, {2560, 1080, {640, 270}},
        {100, 1000, {160, 640}},  {0, 0, {640, 360}},       {10000, 1, {640, 160}},
    };
    for (const auto& c : cases) EXPECT_EQ(landscape_feed_size(c.w, c.h), c.size) << c.w << "x" << c.h;
}

TEST(MonitorLayout, TheStripsExamples) {
    // Two 16:9 pictures and one gap fill the width: (1200 - 28) / 2 = 586, and 586 * 9 / 16 =
    // 329.625 high. The origin centres that height plus 20 in the 500 available: (500 - 349.625) /
    // 2 = 75.1875.
    auto closed = layout_monitors({0, 0, 1200, 500, true, 1920, 1080, false, 0});
    EXPECT_EQ(closed.gap, 28);
    EXPECT_NEAR(closed.picture_height, 329.625, 1e-3);
    EXPECT_NEAR(closed.landscape_width, 586, 1e-3);
    EXPECT_NEAR(closed.total_width, 1200, 1e-3);
    EXPECT_NEAR(closed.origin_y, 75.1875, 1e-3);
    ASSERT_TRUE(closed.tall_switch);
    EXPECT_NEAR(closed.tall_switch->x + closed.tall_switch->width / 2, closed.preview->x + closed.preview->width + 14, 1e-3);

    // Three pictures of one height h share 1400 less two gaps of 8: h * (16/9 + 16/9 + 9/16) =
    // 1384, so h = 336.08. The portrait is then 336.08 * 9 / 16 = 189.05 wide.
    auto open = layout_monitors({0, 0, 1400, 600, true, 1920, 1080, true, 0});
    EXPECT_EQ(open.gap, 8);
    EXPECT_NEAR(open.picture_height, 336.08, 0.01);
    EXPECT_NEAR(open.landscape_width, 597.48, 0.01);
    EXPECT_NEAR(open.portrait_width, 189.05, 0.01);
    EXPECT_NEAR(open.total_width, 1400, 1e-3);
    ASSERT_TRUE(open.portrait && open.program);
    EXPECT_NEAR(open.program->x, open.portrait->x + open.portrait_width + 8, 1e-3);

    // The width would allow pictures only (50 - 28) / 2 = 11 wide, about 6 high. The height stops
    // at 40 instead, so the strip grows wider than its space and a caller can't assume that
    // total_width fits.
    auto narrow = layout_monitors({0, 0, 50, 500, true, 1920, 1080, false, 0});
    EXPECT_EQ(narrow.picture_height, 40);
    EXPECT_GT(narrow.total_width, 50);

    auto tall_canvas = layout_monitors({0, 0, 1200, 500, true, 1080, 1920, true, 0});
    EXPECT_FALSE(tall_canvas.portrait);
    EXPECT_FALSE(tall_canvas.tall_switch);
    EXPECT_EQ(tall_canvas.gap, 8);

    auto build_tall = layout_monitors({0, 0, 1200, 500, false, 1920, 1080, true, 1});
    EXPECT_FALSE(build_tall.preview);
    EXPECT_FALSE(build_tall.program);
    EXPECT_TRUE(build_tall.portrait);
    EXPECT_FALSE(build_tall.tall_switch);
}

TEST(MonitorLayout, BadgeLine) {
    OnAirState state;
    state.streaming = true;
    state.stream_seconds = 3725;
    state.recording = true;
    state.recording_paused = true;
    state.replay_buffer = true;
    // 3725 s is 1 h, 2 min and 5 s. A paused recording shows no clock, and the parts are joined by
    // three spaces in the order stream, recording, replay buffer.
    EXPECT_EQ(badge_line(state), "● LIVE 01:02:05   ⏸ REC paused   🎬 ARMED");
    EXPECT_EQ(on_air_clock(90000), "25:00:00");
    EXPECT_EQ(badge_line({}), "");
    EXPECT_EQ(badge_line({.recording = true, .recording_seconds = 61}), "⏺ REC 00:01:01");
    EXPECT_EQ(badge_line({.streaming = true, .stream_reconnecting = true, .stream_seconds = 5}), "RECONNECTING 00:00:05");
}

namespace {

// An NDI runtime in this process: OBS's two outputs, pictures while `sending` is on.
struct StandInRuntime : ndi::Runtime {
    // Atomic because the test clears it while a receiver's worker may be inside capture().
    std::atomic<bool> sending{true};
    std::vector<ndi::NdiSource> sources{{"STUDIO (OBS Preview)", "10.0.0.2:5961"}, {"STUDIO (OBS PGM)", "10.0.0.2:5962"}};
    std::vector<ndi::NdiSource> find_sources(std::chrono::milliseconds) override { return sources; }
    struct Link : ndi::VideoLink {
        StandInRuntime& owner;
        explicit Link(StandInRuntime& o) : owner(o) {}
        std::optional<ndi::Picture> capture(std::chrono::milliseconds wait) override {
            // Sleeps no longer than the caller's wait, and 20 ms at most, so a worker gets up to
            // about 50 pictures a second and doesn't spin when sending is off.
            std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(20)));  // a frame's pace
            if (!owner.sending) return std::nullopt;
            return ndi::Picture{2, 2, std::vector<std::uint8_t>(16, 200)};
        }
    };
    std::expected<std::unique_ptr<ndi::VideoLink>, std::string> open_video(const ndi::NdiSource&) override {
        return std::make_unique<Link>(*this);
    }
};

struct MonitorFeedsTest : ::testing::Test {
    test_support::TempDir temp;
    MemoryTextureHost* textures = nullptr;
    std::unique_ptr<MonitorFeeds> desk;
    // Most tests pass times counted from t0 instead of sleeping, so waits of several seconds and
    // their exact limits can be checked at once.
    MonitorFeeds::Clock::time_point t0 = MonitorFeeds::Clock::now();

    void SetUp() override {
        auto host = std::make_unique<MemoryTextureHost>();
        textures = host.get();
        // One set of ring files whatever the token: the test is the writer.
        desk = std::make_unique<MonitorFeeds>(std::move(host), [this](const std::string&) {
            // The order is the reader index: reader(0) is preview, reader(1) program, and 2 and 3
            // the two portrait rings.
            return std::array<std::string, 4>{path("preview"), path("program"), path("portrait_a"), path("portrait_b")};
        });
    }
    // The runtime is global to the process, so one left installed would reach the next test.
    void TearDown() override { ndi::install_runtime_for_tests(nullptr); }
    std::string path(const char* feed) { return (temp.path() / feed).string(); }
    shm_ring::RingWriter ring(const char* feed, std::uint32_t w, std::uint32_t h) {
        auto writer = shm_ring::RingWriter::create_at(path(feed), w, h, 30, 1);
        // Throws since gtest's ASSERT macros can't be used in a function that returns a value;
        // gtest reports the exception as a failure of the test.
        if (!writer) throw std::runtime_error(writer.error());
        return std::move(*writer);
    }
    // Writes one plain grey frame with neutral chroma, which takes half the luma's bytes at the
    // same row stride. The pixels are the same on each call, so a second frame can't be told from
    // the first by its picture.
    static void publish(shm_ring::RingWriter& writer) {
        std::vector<std::uint8_t> luma(std::size_t{writer.width()} * writer.height(), 63);
        std::vector<std::uint8_t> chroma(std::size_t{writer.width()} * writer.height() / 2, 128);
        writer.write_frame(luma.data(), writer.width(), chroma.data(), writer.width(), shm_ring::timestamp_now());
    }
};

}  // namespace

TEST_F(MonitorFeedsTest, FeedRequestsGoOutOnceForEachSizeOrPortraitChoice) {
    FeedUpkeepInput input;
    EXPECT_FALSE(desk->feed_upkeep(input, t0)) << "not connected: nothing is sent";
    input.obs_connected = true;
    input.video_switch_pending = true;
    EXPECT_FALSE(desk->feed_upkeep(input, t0));
    input.video_switch_pending = false;
    auto first = desk->feed_upkeep(input, t0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 640u);
    EXPECT_EQ(first->height, 360u);
    EXPECT_FALSE(first->portrait);
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, false, t0 + 1s).status, "Starting…");
    EXPECT_FALSE(desk->feed_upkeep(input, t0 + 1s)) << "the same request is not sent again";

    // Opening the 9:16 monitor: a new request of the same size; only the portrait readers wait.
    desk->feed_answer(true);
    input.tall_monitor_open = true;
    auto second = desk->feed_upkeep(input, t0 + 2s);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->portrait);
    EXPECT_EQ(second->portrait_width, 480u);
    // 480 * 16 / 9 = 853.3, taken to 854 so the side is even, as the chroma's 2 × 2 blocks need.
    EXPECT_EQ(second->portrait_height, 854u);
    // The program reader isn't held, so its picture can go on while the two portrait readers wait
    // for the changed feeds.
    EXPECT_FALSE(desk->reader(1).hold_until);
    EXPECT_TRUE(desk->reader(2).hold_until);
    EXPECT_TRUE(desk->reader(3).hold_until);
}

TEST_F(MonitorFeedsTest, AfterAVideoSwitchTheFeedsAreAskedForAgainAtTheSameSize) {
    FeedUpkeepInput input;
    input.obs_connected = true;
    ASSERT_TRUE(desk->feed_upkeep(input, t0));
    desk->feed_answer(true);
    // A switch of the frame rate only: the canvas, so the feeds' size, stays.
    desk->restart_feeds();
    input.video_switch_pending = true;
    EXPECT_FALSE(desk->feed_upkeep(input, t0 + 1s)) << "not while OBS switches";
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Preview, true, false, t0 + 1s).status, "Switching OBS's video…");
    input.video_switch_pending = false;
    // The size is the one already asked for, which alone would send nothing. restart_feeds() above
    // is what makes the same request go out again.
    auto again = desk->feed_upkeep(input, t0 + 2s);
    ASSERT_TRUE(again) << "the switch stopped the feeds";
    EXPECT_EQ(again->width, 640u);
    EXPECT_EQ(again->height, 360u);
    EXPECT_EQ(desk->requests_sent(), 2u);
    EXPECT_TRUE(desk->reader(0).hold_until) << "the monitors wait for the new feeds";
    EXPECT_FALSE(desk->feed_upkeep(input, t0 + 3s)) << "once";
}

TEST_F(MonitorFeedsTest, ARingGivesThePictureUntilItStalls) {
    auto program = ring("program", 640, 360);
    // A ring without its first frame yet is a feed starting, for as long as a frame may take.
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, false, t0 - 1s).status, "Starting…");
    // The wait counts from the first look at t0 - 1s, so this is 2 s in, past the 1.5 s a frame
    // may take.
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, false, t0 + 1s).status,
              "Feed stopped — is OBS still running?");
    publish(program);
    auto feed = desk->monitor_feed(MonitorBus::Program, false, false, t0);
    ASSERT_TRUE(feed.texture);
    EXPECT_EQ(feed.status, "");
    // The texture id is the key of the host's map. The reference holds only while that texture
    // exists, and the stall below releases it.
    auto& texture = textures->textures().at(reinterpret_cast<std::uintptr_t>(*feed.texture));
    EXPECT_EQ(texture.name, "monitor_ring_program");
    EXPECT_EQ(texture.width, 640u);

    // A new frame updates the same texture in place.
    publish(program);
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, false, t0 + 100ms).texture, feed.texture);
    EXPECT_EQ(texture.uploads, 2u);
    // 1.49 s after the last frame the picture stays; at 1.5 s the monitor says the feed stopped.
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, false, t0 + 1590ms).status, "");
    auto stalled = desk->monitor_feed(MonitorBus::Program, false, false, t0 + 1600ms);
    EXPECT_FALSE(stalled.texture);
    EXPECT_EQ(stalled.status, "Feed stopped — is OBS still running?");
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, true, t0 + 1700ms).status,
              "The feed couldn't start: see the log");
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, true, false, t0 + 1800ms).status, "Switching OBS's video…");
    EXPECT_TRUE(textures->textures().empty());
}

TEST_F(MonitorFeedsTest, WithoutAnNdiRuntimeNoMonitorWaitsForNdi) {
    ndi::install_runtime_for_tests(nullptr);
    FeedUpkeepInput input;
    desk->feed_upkeep(input, t0);
    auto feed = desk->monitor_feed(MonitorBus::Preview, false, false, t0);
    EXPECT_FALSE(feed.texture);
    EXPECT_EQ(feed.status, "Waiting for OBS…");
    EXPECT_FALSE(desk->finder().running()) << "no search for NDI sources without NDI";
    // Connected: the feeds are asked for; once their hold is over without an answer they are
    // still starting, and with the answer but no ring they have stopped.
    input.obs_connected = true;
    ASSERT_TRUE(desk->feed_upkeep(input, t0));
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Preview, false, false, t0 + 6s).status, "Starting…");
    desk->feed_answer(true);
    // Only the answer changes the text here. Until it comes, a missing ring may still be on its
    // way; after it, a missing ring counts as a stop.
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Preview, false, false, t0 + 7s).status,
              "Feed stopped — is OBS still running?");
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, true, t0 + 7s).status,
              "The feed couldn't start: see the log");
}

TEST_F(MonitorFeedsTest, EachObsConnectionHasRingsOfItsOwn) {
    ndi::install_runtime_for_tests(nullptr);
    auto host = std::make_unique<MemoryTextureHost>();
    // Ring files named by token, as the plugin names them for each OBS.
    MonitorFeeds tokened(std::move(host), [this](const std::string& token) {
        std::array<std::string, 4> paths;
        if (token.empty()) return paths;
        for (std::size_t i = 0; i < paths.size(); ++i)
            paths[i] = (temp.path() / (token + "-" + std::string(shm_ring::FEED_NAMES[i]))).string();
        return paths;
    });
    EXPECT_TRUE(tokened.reader(1).path().empty()) << "before any OBS no ring is looked at";
    FeedUpkeepInput input;
    input.obs_connected = true;
    tokened.new_obs();
    const std::string first = tokened.ring_token();
    auto ask = tokened.feed_upkeep(input, t0);
    ASSERT_TRUE(ask);
    // The token travels in the request so that the writer can name its files as the readers will
    // look for them.
    EXPECT_EQ(ask->ring_token, first);
    EXPECT_EQ(tokened.reader(1).path(), (temp.path() / (first + "-program")).string());
    tokened.feed_answer(true);
    auto writer = shm_ring::RingWriter::create_at(tokened.reader(1).path(), 64, 36, 30, 1);
    ASSERT_TRUE(writer) << writer.error();
    publish(*writer);
    EXPECT_TRUE(tokened.monitor_feed(MonitorBus::Program, false, false, t0 + 1s).texture);

    // The same OBS connected again, or another one: new rings, asked for at the same size.
    tokened.new_obs();
    EXPECT_NE(tokened.ring_token(), first);
    EXPECT_FALSE(tokened.monitor_feed(MonitorBus::Program, false, false, t0 + 2s).texture)
        << "the last connection's picture is gone";
    auto again = tokened.feed_upkeep(input, t0 + 2s);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ring_token, tokened.ring_token());
    tokened.feed_answer(true);
    publish(*writer);  // the old OBS's ring is not this connection's
    EXPECT_FALSE(tokened.monitor_feed(MonitorBus::Program, false, false, t0 + 3s).texture);
}

TEST_F(MonitorFeedsTest, AFeedThatStopsWhileObsStaysConnectedIsAskedForAgain) {
    ndi::install_runtime_for_tests(nullptr);
    FeedUpkeepInput input;
    input.obs_connected = true;
    ASSERT_TRUE(desk->feed_upkeep(input, t0));
    EXPECT_FALSE(desk->feed_upkeep(input, t0 + 20s)) << "no answer yet: nothing more is asked";
    desk->feed_answer(true);
    auto preview = ring("preview", 64, 36);
    auto program = ring("program", 64, 36);
    publish(preview);
    publish(program);
    EXPECT_TRUE(desk->monitor_feed(MonitorBus::Preview, false, false, t0 + 21s).texture);
    EXPECT_TRUE(desk->monitor_feed(MonitorBus::Program, false, false, t0 + 21s).texture);
    // No frames from here: stopped at 22.5 s, asked for again 5 s later, not before.
    for (auto at = t0 + 22s; at < t0 + 27s; at += 500ms) {
        // Ten passes from 22 s to 26.5 s. The last frame was seen at 21 s, so the feed counts as
        // stopped at 22.5 s, and even the last pass is only 4 s after that, short of the 5 s.
        desk->monitor_feed(MonitorBus::Preview, false, false, at);
        desk->monitor_feed(MonitorBus::Program, false, false, at);
        EXPECT_FALSE(desk->feed_upkeep(input, at)) << (at - t0).count();
    }
    desk->monitor_feed(MonitorBus::Program, false, false, t0 + 28s);
    auto again = desk->feed_upkeep(input, t0 + 28s);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 640u);
    // The repeated request starts a new hold, so the text goes from stopped back to starting
    // although the ring still has no new frame.
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, false, t0 + 29s).status, "Starting…");
    EXPECT_FALSE(desk->feed_upkeep(input, t0 + 40s)) << "once, until the plugin answers";
}

TEST_F(MonitorFeedsTest, WithoutARingObsNdiOutputStandsInUntilItsSignalIsLost) {
    auto runtime = std::make_shared<StandInRuntime>();
    ndi::install_runtime_for_tests(runtime);
    FeedUpkeepInput input;
    input.local_network_asked = true;
    desk->feed_upkeep(input, t0);  // starts the search
    // The search runs in the background. Not running is also true before it starts, so the found
    // sources are checked too.
    ASSERT_TRUE(test_support::eventually([&] { return !desk->finder().running() && !desk->finder().sources().empty(); }));
    desk->feed_upkeep(input, t0);  // connects both receivers
    EXPECT_EQ(desk->video_receiver(MonitorBus::Program).source_name(), "STUDIO (OBS PGM)");
    EXPECT_EQ(desk->video_receiver(MonitorBus::Preview).source_name(), "STUDIO (OBS Preview)");
    MonitorFeed feed;
    ASSERT_TRUE(test_support::eventually([&] {
        // The pictures come from a live worker, so their age is measured against the real clock
        // here, not from t0.
        feed = desk->monitor_feed(MonitorBus::Program, false, false, MonitorFeeds::Clock::now());
        return feed.texture.has_value();
    }));
    EXPECT_EQ(feed.status, "");
    EXPECT_EQ(textures->textures().at(reinterpret_cast<std::uintptr_t>(*feed.texture)).name, "monitor_float_program");
    runtime->sending = false;
    auto stopped = MonitorFeeds::Clock::now();
    // The last picture may be up to a frame's pace older than stopped, or just newer. Checking at
    // 1.1 s and 1.3 s brackets the limit with room for that instead of testing its exact edge.
    EXPECT_EQ(desk->monitor_feed(MonitorBus::Program, false, false, stopped + 1100ms).status, "");
    auto lost = desk->monitor_feed(MonitorBus::Program, false, false, stopped + 1300ms);
    EXPECT_EQ(lost.status, "⚠ Signal lost");
    EXPECT_FALSE(lost.texture);
}

// An audio output that takes every stream, so the video worker's text is the receiver's only one.
struct QuietOutputs : ndi::AudioHost {
    struct Device : ndi::OutputDevice {
        struct Stream : ndi::OutputStream {
            // An empty expected is success, so the receiver takes the output as playing and has no
            // sound error to report over the video worker's.
            std::expected<void, std::string> play() override { return {}; }
        };
        std::string name() const override { return "quiet"; }
        std::optional<ndi::OutputConfig> default_config() const override { return ndi::OutputConfig{48000, 2}; }
        std::expected<std::unique_ptr<ndi::OutputStream>, std::string> build_stream(ndi::OutputConfig, ndi::FillBuffer) override {
            return std::make_unique<Stream>();
        }
    };
    std::shared_ptr<ndi::OutputDevice> default_output() override { return std::make_shared<Device>(); }
    std::expected<std::vector<std::shared_ptr<ndi::OutputDevice>>, std::string> devices() override { return {}; }
};

TEST(NdiReceiverWithoutRuntime, FailsPlainlyAndNeverConnects) {
    ndi::install_runtime_for_tests(nullptr);
    ndi::install_audio_host_for_tests(std::make_shared<QuietOutputs>());
    test_support::TempDir empty;
    // Points the runtime lookup at a folder with no library in it. With no runtime installed for
    // tests, the receiver goes on to the real lookup, which has to fail here.
    setenv("NDI_RUNTIME_DIR_V6", empty.path().c_str(), 1);
    ndi::NdiReceiver receiver;
    receiver.connect({"STUDIO (OBS PGM)", ""});
    ASSERT_TRUE(test_support::eventually([&] { return receiver.last_error().has_value(); }));
    EXPECT_TRUE(receiver.last_error()->starts_with("NDI init failed: libndi.so.6 isn't installed")) << *receiver.last_error();
    // The failure doesn't show in the state, which stays at Connecting; a caller has to read
    // last_error() for the reason. disconnect() then brings NoSource.
    EXPECT_EQ(receiver.feed_state(ndi::NdiReceiver::Clock::now()), ndi::NdiFeedState::Connecting);
    receiver.disconnect();
    EXPECT_EQ(receiver.feed_state(ndi::NdiReceiver::Clock::now()), ndi::NdiFeedState::NoSource);
    EXPECT_TRUE(ndi::find_sources(10ms).empty());
    EXPECT_EQ(ndi::candidate_paths(empty.path().c_str()).front(), empty.path().string() + "/libndi.so.6");
    EXPECT_EQ(ndi::candidate_paths(nullptr).back(), "libndi.so.6");
    ndi::install_audio_host_for_tests(nullptr);
}

// One lookup finds the Preview feed for every receiver, whatever the letter case of its name;
// OBS's own Preview output wins over another source that mentions "preview".
TEST(PreviewSource, OneLookupWhateverTheLetterCase) {
    using Names = std::vector<std::string>;
    // The fourth row shows the ranking: "CAM (Preview Cam)" comes first and mentions the word, yet
    // OBS's output wins from second place. A bare "PREVIEW" without brackets is enough when
    // nothing better exists, and a Program source is never taken instead.
    struct Case {
        Names names;
        std::optional<std::string> found;
    } cases[] = {
        {{"STUDIO (OBS PGM)", "STUDIO (OBS Preview)"}, "STUDIO (OBS Preview)"},
        {{"STUDIO (OBS PGM)", "studio (obs preview)"}, "studio (obs preview)"},
        {{"STUDIO (OBS PREVIEW)"}, "STUDIO (OBS PREVIEW)"},
        {{"CAM (Preview Cam)", "STUDIO (OBS Preview)"}, "STUDIO (OBS Preview)"},
        {{"CAM (MAIN)", "STUDIO (preview)"}, "STUDIO (preview)"},
        {{"STUDIO (Program Out)", "STUDIO (Preview)"}, "STUDIO (Preview)"},
        {{"CAM (MAIN)", "PREVIEW"}, "PREVIEW"},
        {{"CAM (MAIN)", "STUDIO (Program Out)"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<ndi::NdiSource> sources;
        for (const auto& name : c.names) sources.push_back({name, ""});
        auto found = ndi::find_preview_source(sources);
        EXPECT_EQ(found ? std::optional(found->name) : std::nullopt, c.found) << fmt::format("{}", fmt::join(c.names, ", "));
    }
}

// The Program feed: OBS's own output first, else a name that says Program in any letter case.
TEST(NdiFeedNames, TheProgramFeedIsOBSsOwnElseANameThatSaysProgram) {
    using Names = std::vector<std::string>;
    // MAIN and PGM count as Program besides the word itself, but only after OBS's own output:
    // "STUDIO (OBS PGM)" wins from second place over "cam (main)". A lone Preview source gives
    // nothing, so the Program monitor doesn't show the wrong bus.
    struct Case {
        Names names;
        std::optional<std::string> found;
    } cases[] = {
        {{"STUDIO (Program Out)", "STUDIO (Preview)"}, "STUDIO (Program Out)"},
        {{"CAM (MAIN)"}, "CAM (MAIN)"},
        {{"cam (main)", "STUDIO (OBS PGM)"}, "STUDIO (OBS PGM)"},
        {{"studio pgm"}, "studio pgm"},
        {{"STUDIO (Preview)"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<ndi::NdiSource> sources;
        for (const auto& name : c.names) sources.push_back({name, ""});
        auto found = ndi::find_program_source(sources);
        EXPECT_EQ(found ? std::optional(found->name) : std::nullopt, c.found) << fmt::format("{}", fmt::join(c.names, ", "));
    }
}

// The monitor's picture and the bus meter's sound both take the Preview feed OBS names in its own
// letter case.
TEST_F(MonitorFeedsTest, ThePreviewFeedIsFoundWhateverItsLetterCase) {
    auto runtime = std::make_shared<StandInRuntime>();
    runtime->sources = {{"STUDIO (OBS PGM)", "10.0.0.2:5962"}, {"studio (obs preview)", "10.0.0.2:5961"}};
    // Installed after the list is changed, since sources is a plain vector that the background
    // search reads.
    ndi::install_runtime_for_tests(runtime);
    FeedUpkeepInput input;
    input.local_network_asked = true;
    desk->feed_upkeep(input, t0);  // starts the search
    ASSERT_TRUE(test_support::eventually([&] { return !desk->finder().running() && !desk->finder().sources().empty(); }));
    desk->feed_upkeep(input, t0);
    EXPECT_EQ(desk->video_receiver(MonitorBus::Preview).source_name(), "studio (obs preview)");
    desk->bus_receivers(std::nullopt, true, t0);
    EXPECT_EQ(desk->audio_receiver(MonitorBus::Preview).source_name(), "studio (obs preview)");
}
