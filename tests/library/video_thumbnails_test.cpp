// Posters and frame strips: the probe's answer read by its rules, the sizes of odd and tiny
// videos, the cache key, and real clips made by ffmpeg grabbed by the real ffmpeg.
#include "library/video_thumbnails.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace video_thumbnails;

TEST(VideoThumbnails, ProbeOutputRules) {
    struct Case {
        const char* text;
        bool found;
        float duration;
    };
    const Case cases[] = {
        {"width=1920\nheight=1080\nduration=10.5\n", true, 10.5f},
        {"width=+640\r\nheight= 360 \r\nduration=2\r\n", true, 2.0f},
        {"width=1920\nheight=1080\nduration=N/A\n", false, 0},  // a still picture
        {"width=1920\nheight=1080\nduration=0\n", false, 0},
        {"width=1920\nduration=3\n", false, 0},
        {"width=1920\nheight=-5\nduration=3\n", false, 0},
        {"width=1\nheight=1\nduration=3\nduration=N/A\n", false, 0},  // a later line replaces
    };
    for (const auto& c : cases) {
        auto size = parse_size_probe(c.text);
        EXPECT_EQ(size.has_value(), c.found) << c.text;
        if (size && c.found) EXPECT_FLOAT_EQ(size->duration, c.duration);
    }
}

TEST(VideoThumbnails, PosterAndStripSizes) {
    struct Case {
        std::uint32_t w, h, limit, out_w, out_h;
    };
    const Case cases[] = {
        {1920, 1080, 120, 120, 68},   // 67.5 rounds to 68
        {1080, 1920, 120, 120, 212},  // 213.3 rounds to 213, made even
        {1920, 1080, 160, 160, 90},
        {1080, 1920, 160, 160, 284},
        {1, 1, 120, 2, 2},            // a video 1 pixel wide is grabbed 2 wide
        {101, 51, 120, 100, 50},      // odd sides made even
        {4000, 3, 120, 120, 2},       // a sliver still gets 2 rows
    };
    for (const auto& c : cases) {
        const auto [w, h] = scaled_size(c.w, c.h, c.limit);
        EXPECT_EQ(w, c.out_w) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.out_h) << c.w << "x" << c.h;
    }
    EXPECT_EQ(poster_seek_seconds(5.0f), 0);
    EXPECT_EQ(poster_seek_seconds(6.0f), 0);
    EXPECT_EQ(poster_seek_seconds(10.0f), 3);
}

TEST(VideoThumbnails, CacheNameFollowsTheFileAndLimit) {
    const auto a = poster_file_name("/m/clip.mp4", 100, 1700000000, 120);
    EXPECT_EQ(a.size(), std::string("poster-").size() + 16 + 4);
    EXPECT_EQ(a, poster_file_name("/m/clip.mp4", 100, 1700000000, 120));
    EXPECT_NE(a, poster_file_name("/m/clip.mp4", 100, 1700000001, 120));
    EXPECT_NE(a, poster_file_name("/m/clip.mp4", 100, std::nullopt, 120));
    EXPECT_NE(a, poster_file_name("/m/clip.mp4", 101, 1700000000, 120));
    EXPECT_NE(a, poster_file_name("/m/clip.mp4", 100, 1700000000, 160));
}

TEST(VideoThumbnails, RealPosterIsCachedAndStripStreams) {
    test_support::TempDir dir;
    const fs::path clip = dir / "clip.mp4";
    library_test::make_clip(clip, 320, 180, 2);
    const fs::path posters = dir / "posters";
    auto made = grab_poster(clip.string(), std::nullopt, 120, posters);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->from_cache);
    EXPECT_EQ(made->picture.width, 120u);
    EXPECT_EQ(made->picture.height, 68u);
    auto again = grab_poster(clip.string(), std::nullopt, 120, posters);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->from_cache);
    EXPECT_EQ(again->picture.pixels, made->picture.pixels);
    // A poster file cut short is never read: the next grab makes it again.
    for (const auto& entry : fs::directory_iterator(posters)) fs::resize_file(entry.path(), 20);
    auto remade = grab_poster(clip.string(), std::nullopt, 120, posters);
    ASSERT_TRUE(remade);
    EXPECT_FALSE(remade->from_cache);
    EXPECT_FALSE(grab_poster((dir / "none.mp4").string(), std::nullopt, 120, posters));

    auto grab = FrameGrab::spawn(clip.string(), std::nullopt);
    ASSERT_TRUE(grab);
    while (grab->running()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto frames = grab->frames_since(0);
    ASSERT_GE(frames.size(), 15u);
    EXPECT_FLOAT_EQ(frames[2].at, 0.25f);
    EXPECT_EQ(frames[0].picture.width, 160u);
    EXPECT_EQ(frames[0].picture.height, 90u);
    EXPECT_EQ(grab->frames_since(frames.size()).size(), 0u);
}

TEST(VideoThumbnails, DroppingAGrabEndsIt) {
    test_support::TempDir dir;
    const fs::path clip = dir / "long.mp4";
    library_test::make_clip(clip, 640, 360, 30);
    auto grab = FrameGrab::spawn(clip.string(), std::nullopt);
    ASSERT_TRUE(grab);
    while (grab->frames_since(0).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    grab.reset();  // returns once the worker has ended ffmpeg
    SUCCEED();
}

}  // namespace
