// A focus map run on stills whose left half is sharpest at one focus and right half at
// another, with one corner that moves between the reference stills.
#include "app/ptz/focus_map_run.h"
#include "app/ptz/focus_math.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;

// 80 × 50: each of the 40 areas is 10 × 10 pixels. A fine pattern in each half fades as the
// focus leaves that half's peak; `corner` brightens the bottom-right 8 × 2 pixels.
obs::StillPicture two_halves(int left_peak, int right_peak, std::uint16_t focus, int corner = 0) {
    // Each pixel takes four bytes, and filling with 255 leaves the fourth byte at 255 since the
    // loop below writes just the first three.
    obs::StillPicture still{80, 50, std::vector<std::uint8_t>(80 * 50 * 4, 255)};
    for (std::uint32_t r = 0; r < still.height; ++r)
        for (std::uint32_t c = 0; c < still.width; ++c) {
            const int peak = c < 40 ? left_peak : right_peak;
            // The contrast falls by 3 per focus unit and is gone 40 units from the peak. With a
            // peak of 60, focus 50 gives 90, so the pixels alternate between 38 and 218, while
            // focus 100 or more gives flat grey.
            const int contrast = std::max(0, 120 - 3 * std::abs(int(focus) - peak));
            int v = 128 + ((r + c) % 2 ? contrast : -contrast);
            if (c >= 72 && r >= 48) v = std::min(255, v + corner);
            auto* p = &still.rgba[(r * still.width + c) * 4];
            p[0] = p[1] = p[2] = std::uint8_t(v);
        }
    return still;
}

// Drives one run by hand: the test owns the clock and stands in for the camera. Every focus sent
// is kept as text, with "auto" for an empty value.
class FocusMapRunTest : public ::testing::Test {
public:
    app::FocusMapRuns::Time clock{std::chrono::hours(1)};
    std::vector<std::string> sent;
    std::vector<app::FocusMapResult> results;
    app::FocusMapRuns runs{[this](const ptz::UsbCameraId&, std::optional<std::uint16_t> focus) {
                               sent.push_back(focus ? fmt::format("{}", *focus) : "auto");
                           },
                           [this](app::FocusMapResult result) { results.push_back(std::move(result)); }};
    const ptz::UsbCameraId camera{0x14200000, 0x046d, 0x085e};

    void start(std::optional<std::uint16_t> before, std::pair<float, float> point = {0.25f, 0.5f}) {
        runs.start(app::FocusMapStart{"cam input", {}, camera, 2, 0, 230, before, point}, clock);
    }
    // Frames of 50 ms until the run asks for a still, which comes back as `still` makes it.
    bool answer_next(const std::function<obs::StillPicture(std::uint16_t focus)>& still) {
        for (int i = 0; i < 100; ++i) {
            if (auto source = runs.still_due(clock)) {
                runs.take_still(*source, still(std::uint16_t(std::stoi(sent.back()))), clock);
                return true;
            }
            clock += 50ms;
        }
        return false;
    }
};

// Follows a run to its end: three reference stills at the first focus, then one still for each of
// the 24 steps, 27 frames in all. The steps are 230 / 23 = 10 apart, so both peaks, 60 and 170,
// are hit exactly.
TEST_F(FocusMapRunTest, EachAreaKeepsItsSharpestFocusAndMovingAreasAreLeftOut) {
    start(77);
    EXPECT_EQ(sent, (std::vector<std::string>{"0"})) << "the nearest focus first";
    // Three reference stills with the focus standing still: the corner changes in the second.
    for (int corner : {0, 40, 0})
        ASSERT_TRUE(answer_next([&](std::uint16_t focus) { return two_halves(60, 170, focus, corner); }));
    EXPECT_EQ(sent.size(), 1u) << "references do not move the focus";
    for (std::size_t i = 0; i < app::focus_map_steps; ++i)
        ASSERT_TRUE(answer_next([](std::uint16_t focus) { return two_halves(60, 170, focus); })) << i;
    EXPECT_FALSE(runs.run());
    EXPECT_EQ(sent[1], "10");
    EXPECT_EQ(sent[23], "230") << "24 steps from near to far";

    ASSERT_EQ(results.size(), 1u);
    const auto& map = results[0].map;
    ASSERT_EQ(map.size(), 40u);
    // The areas run row by row, eight to a row, so the remainder tells the half. The last area,
    // 39, is the one that holds the changing corner.
    for (std::size_t area = 0; area < 39; ++area) EXPECT_EQ(map[area], area % 8 < 4 ? 60 : 170) << area;
    EXPECT_EQ(map[39], app::no_focus_sample) << "the corner moved by itself";
    EXPECT_EQ(results[0].slot, 2);
    EXPECT_TRUE(results[0].summary.starts_with("39 of 40 areas read, 1 moving left out, 27 frames in ")) << results[0].summary;
    EXPECT_EQ(sent.back(), "60") << "focused from the map at the focus point";
}

// With both peaks at 900 each step from 0 to 230 gives flat grey, so no area has a sharpest focus.
// The run still reports a result, whereas the stopped run below adds none.
TEST_F(FocusMapRunTest, AMapWithNothingReadOrAStopSendsTheFocusBeforeBack) {
    start(std::nullopt);
    for (std::size_t i = 0; i < app::focus_map_steps + 3; ++i)
        ASSERT_TRUE(answer_next([](std::uint16_t focus) { return two_halves(900, 900, focus); }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(std::count(results[0].map.begin(), results[0].map.end(), app::no_focus_sample), 40);
    EXPECT_EQ(sent.back(), "auto");

    start(77);
    ASSERT_TRUE(answer_next([](std::uint16_t focus) { return two_halves(60, 170, focus); }));
    runs.stop_restoring();
    EXPECT_FALSE(runs.run());
    EXPECT_EQ(sent.back(), "77");
    EXPECT_EQ(results.size(), 1u);
}

// A still counts when it was asked for and carries the run's own input name. A still from another
// input leaves the request open, and losing the still lets the run ask again at the same clock
// time.
TEST_F(FocusMapRunTest, StillsOfOtherInputsEarlierOrLostAreNotCounted) {
    start(77);
    runs.take_still("cam input", two_halves(60, 170, 0), clock);
    EXPECT_EQ(runs.run()->references_left, 3u) << "not asked for";
    clock += 400ms;
    ASSERT_TRUE(runs.still_due(clock));
    runs.take_still("other input", two_halves(60, 170, 0), clock);
    EXPECT_TRUE(runs.run()->waiting);
    runs.still_lost();
    EXPECT_TRUE(runs.still_due(clock)) << "asked again";
}

// Seven pixels cannot be split into eight columns, and 100 bytes are far short of the 16000 that
// an 80 × 50 still needs. Both must give empty figures instead of reading past the buffer.
TEST(FocusMapAreas, TooSmallOrShortStillsMeasureNothing) {
    const obs::StillPicture small{7, 50, std::vector<std::uint8_t>(7 * 50 * 4, 100)};
    const obs::StillPicture short_buffer{80, 50, std::vector<std::uint8_t>(100)};
    for (const auto* still : {&small, &short_buffer}) {
        EXPECT_EQ(app::area_sharpness(*still), app::AreaFigures{});
        EXPECT_TRUE(app::block_grid(*still).empty());
    }
    EXPECT_EQ(app::area_movement({1, 2}, {1, 2, 3}, 80, 50), app::AreaFigures{}) << "grids that do not match";
}

}  // namespace
