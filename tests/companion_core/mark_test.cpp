// The mark filter "korvane_mark": where its picture goes on landscape, square and portrait
// frames, and which settings it takes.
#include "fake_host.h"

#include "obs-plugin/mark.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;

// mark::place turns frame size, picture size and a height in permille into a position and a scale,
// and is checked as plain arithmetic without a fake OBS. The settings tests below read numbers out
// of OBS data objects, then run a filter through its whole life with no picture, so those need the
// fake.
TEST(MarkPlacement, BottomRightOnLandscapeAndSquareTopRightOnPortrait) {
    struct Case {
        std::int64_t fw, fh;
        std::uint32_t iw, ih;
        std::int64_t permille;
        float x, y, scale;
    };
    // Height and margin both follow the frame's shorter side. For 1080 that is 80 * 1080 / 1000 =
    // 86.4 high and 1080 / 40 = 27 of margin. A 400x100 picture scales by 0.864 to 345.6 wide, so
    // x = 1920 - 345.6 - 27 = 1547.4.
    const Case cases[] = {
        {1920, 1080, 400, 100, 80, 1547.4f, 966.6f, 0.864f},  // H 86.4, W 345.6, margin 27
        {1080, 1920, 400, 100, 80, 707.4f, 27.0f, 0.864f},    // portrait: top-right
        {1080, 1080, 400, 100, 80, 707.4f, 966.6f, 0.864f},   // square counts as landscape
        {1280, 720, 100, 100, 300, 1280 - 216 - 18, 720 - 216 - 18, 2.16f},
    };
    for (const auto& c : cases) {
        auto at = mark::place(c.fw, c.fh, c.iw, c.ih, c.permille);
        EXPECT_NEAR(at.x, c.x, 0.01) << c.fw << "x" << c.fh;
        EXPECT_NEAR(at.y, c.y, 0.01) << c.fw << "x" << c.fh;
        EXPECT_NEAR(at.scale, c.scale, 0.0001) << c.fw << "x" << c.fh;
    }
    // A picture that has not loaded yet, or an empty frame, is not drawn.
    EXPECT_EQ(mark::place(1920, 1080, 0, 0, 80).scale, 0.0f);
    EXPECT_EQ(mark::place(0, 1080, 400, 100, 80).scale, 0.0f);
}

struct MarkSettingsTest : ::testing::Test {
    void SetUp() override { fake::reset(); }
    void TearDown() override { fake::detach(); }
    // The data object is released before returning, so the settings reach the tests as plain
    // numbers.
    mark::Numbers numbers(const json& settings) {
        obs_data_t* data = fake::data_from(settings);
        auto read = mark::numbers_from(data);
        fake::release(data);
        return read;
    }
};

TEST_F(MarkSettingsTest, OutOfRangeNumbersFallBackToTheirDefaults) {
    struct Case {
        json settings;
        std::int64_t permille, fw, fh;
    };
    // A bad number is replaced, not clamped: 500 becomes 80, not 300. Both 10 and 300 are
    // themselves accepted. Each number is judged alone, so a width of 16385 falls back to 0 while
    // the height of 1920 beside it stays.
    const Case cases[] = {
        {json::object(), 80, 0, 0},
        {{{"height_permille", 5}}, 80, 0, 0},
        {{{"height_permille", 500}}, 80, 0, 0},
        {{{"height_permille", 10}}, 10, 0, 0},
        {{{"height_permille", 300}, {"frame_width", 1280}}, 300, 1280, 0},
        {{{"frame_width", 16385}, {"frame_height", 1920}}, 80, 0, 1920},
    };
    for (const auto& c : cases) {
        auto read = numbers(c.settings);
        EXPECT_EQ(read.height_permille, c.permille) << c.settings.dump();
        EXPECT_EQ(read.frame_width, c.fw) << c.settings.dump();
        EXPECT_EQ(read.frame_height, c.fh) << c.settings.dump();
    }
}

TEST_F(MarkSettingsTest, AnEmptyFileMakesNoPictureAndLogsNothing) {
    obs_source* own = fake::add_source("Korvane mark");
    obs_data_t* settings = fake::data_from({{"file", ""}});
    // Having no file is an ordinary state: create must still return a filter, because update,
    // render and destroy are then called with it.
    void* filter = mark::mark_create(settings, own);
    ASSERT_NE(filter, nullptr);
    mark::mark_update(filter, settings);
    mark::mark_video_render(filter, nullptr);
    mark::mark_destroy(filter);
    fake::release(settings);
    EXPECT_TRUE(fake::log_lines_with("mark").empty());
    EXPECT_TRUE(fake::log_lines_with("PANIC").empty());
}

}  // namespace
