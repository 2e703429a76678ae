// A PTZ camera's focus: the focus map looked up at a point, the values a focus check tries, the
// peak of its samples, and the check itself on a clock the test steps, with stills whose
// sharpness peaks at a focus the test chooses.
#include "app/ptz/focus_check.h"
#include "app/ptz/focus_math.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;
using app::FocusChecks;

// The map holds 40 samples, row by row, 8 across and 5 down. The centre of column c, row r is at
// ((c + 0.5) / 8, (r + 0.5) / 5), so (2.5 / 8, 1.5 / 5) is cell 10.
TEST(FocusMap, APointTakesTheNearestSamplesWeightedByDistance) {
    const auto none = app::no_focus_sample;
    struct Case {
        const char* what;
        std::vector<std::uint16_t> map;
        float x, y;
        std::optional<std::uint16_t> focus;
    };
    std::vector<std::uint16_t> one(40, none);
    one[17] = 420;
    std::vector<std::uint16_t> grid(40);
    // Each cell has a value of its own, 100 plus ten times its index, so an answer shows which
    // cell it came from.
    for (std::size_t i = 0; i < 40; ++i) grid[i] = std::uint16_t(100 + 10 * i);
    // Cells 0 and 2 lie at the same distance from (1.5, 0.5) once 1 is gone: 0 comes first.
    std::vector<std::uint16_t> ties(40, none);
    // Cells 0 and 2 are at squared distance 1, cells 8 and 10 at 2, and cell 16 at 5. Only the
    // four nearest count, so the 900 must not show: 1000 / 3 gives 333.
    ties[0] = 100, ties[2] = 300, ties[8] = 500, ties[10] = 700, ties[16] = 900;
    // Weights are one over the squared distance in cells, so a point on a centre needs its own
    // case to avoid dividing by zero. Between cells 2 and 3 the weights are 4, 4, 0.8 and 0.8, and
    // 1328 / 9.6 gives 138.
    const Case cases[] = {
        {"one sample answers everywhere", one, 0.9f, 0.1f, 420},
        {"a cell centre answers with its own value", grid, 2.5f / 8, 1.5f / 5, 200},
        {"within 0.01 of a centre counts as on it", grid, 2.55f / 8, 1.5f / 5, 200},
        {"only empty samples give nothing", std::vector<std::uint16_t>(40, none), 0.5f, 0.5f, std::nullopt},
        {"between two cells the mean of the four nearest", grid, 3.0f / 8, 0.5f / 5,
         std::uint16_t(std::lround((120 / 0.25 + 130 / 0.25 + 200 / 1.25 + 210 / 1.25) / (8 + 1.6)))},
        {"equal distances keep the map's order", ties, 1.5f / 8, 0.5f / 5,
         std::uint16_t(std::lround((100 + 300 + 500 / 2.0 + 700 / 2.0) / (1 + 1 + 0.5 + 0.5)))},
        {"points outside the picture are held at its edge", one, -3.0f, 7.0f, 420},
    };
    for (const auto& c : cases) EXPECT_EQ(app::ptz_focus_at(c.map, c.x, c.y), c.focus) << c.what;
}

TEST(FocusValues, WindowsAndPeaks) {
    // Both ends are included, so seven values make six steps of 10. A single value has no step to
    // divide by and gives the low end.
    EXPECT_EQ(app::evenly_spaced_u16(100, 160, 7), (std::vector<std::uint16_t>{100, 110, 120, 130, 140, 150, 160}));
    EXPECT_TRUE(app::evenly_spaced_u16(3, 9, 0).empty());
    EXPECT_EQ(app::evenly_spaced_u16(3, 9, 1), std::vector<std::uint16_t>{3});
    struct Window {
        const char* what;
        std::uint16_t saved, min, max;
        std::vector<std::uint16_t> values;
    };
    // The window reaches 9 to each side of the saved focus, is cut at the range's limits and holds
    // seven values with fractions dropped. Saved 5 gives 0 to 14 in steps of 2.33, so 4.67 becomes
    // 4. For 65530 the upper end would be 65539, which has to be cut to 65535 before it is stored
    // in 16 bits.
    const Window windows[] = {
        {"saved 5 starts at the low limit", 5, 0, 1023, {0, 2, 4, 7, 9, 11, 14}},
        {"saved far beyond the range is first held in it", 2000, 0, 1023, {1014, 1015, 1017, 1018, 1020, 1021, 1023}},
        {"a range reported upside down is turned round", 500, 1023, 0, {491, 494, 497, 500, 503, 506, 509}},
        {"a window at the top of 16 bits does not wrap", 65530, 0, 65535, {65521, 65523, 65525, 65528, 65530, 65532, 65535}},
    };
    for (const auto& w : windows) EXPECT_EQ(app::focus_window(w.saved, w.min, w.max), w.values) << w.what;

    // The peak is that of a parabola through the best sample and its neighbours: 0.5 × (0.2 - 0.6)
    // / (0.2 - 1.6 + 0.6) is 0.25 of a step of 100, so 225. A best sample at an end lacks a
    // neighbour and gives nothing.
    EXPECT_EQ(app::best_focus({{100, 0.2f}, {200, 0.8f}, {300, 0.6f}}), 225);
    EXPECT_EQ(app::best_focus({{300, 0.6f}, {100, 0.2f}, {200, 0.8f}}), 225) << "samples in any order";
    EXPECT_EQ(app::best_focus({{100, 0.9f}, {200, 0.8f}, {300, 0.6f}}), std::nullopt) << "a peak at an end";
    EXPECT_EQ(app::best_focus({{100, 0.9f}}), std::nullopt);
    EXPECT_EQ(app::best_focus({{100, 0.5f}, {200, 0.5f}, {300, 0.5f}}), std::nullopt) << "the later of equals wins: an end";
}

// A still whose fine pattern fades as the focus leaves `peak`.
obs::StillPicture still_focused_at(int peak, std::uint16_t focus) {
    obs::StillPicture still{64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 255)};
    // Contrast is 120 at the peak and loses 3 per focus step, so it is 90 at 10 steps away and 0
    // from 40 steps on.
    const int contrast = std::max(0, 120 - 3 * std::abs(int(focus) - peak));
    for (std::uint32_t r = 0; r < still.height; ++r)
        for (std::uint32_t c = 0; c < still.width; ++c) {
            // A checkerboard of 128 plus or minus the contrast stays between 8 and 248, so no
            // value wraps in its byte.
            const auto v = std::uint8_t(128 + ((r + c) % 2 ? contrast : -contrast));
            auto* p = &still.rgba[(r * still.width + c) * 4];
            p[0] = p[1] = p[2] = v;
        }
    return still;
}

TEST(FocusStill, SharpnessFollowsContrastInsideTheBox) {
    const std::array<float, 4> whole{0, 0, 1, 1};
    EXPECT_GT(app::still_sharpness(still_focused_at(500, 500), whole, false),
              app::still_sharpness(still_focused_at(500, 510), whole, false));
    EXPECT_EQ(app::still_sharpness(still_focused_at(500, 600), whole, false), 0) << "a flat picture";
    EXPECT_GT(app::still_sharpness(still_focused_at(500, 500), whole, true), 0) << "the oval inside the box";
    EXPECT_EQ(app::still_sharpness(still_focused_at(500, 500), {0.5f, 0.5f, 0.01f, 0.01f}, false), 0) << "too thin";
    // A still of this size needs 64 × 36 × 4 = 9216 bytes, so the buffer's length has to be
    // checked before any pixel is read.
    obs::StillPicture short_buffer{64, 36, std::vector<std::uint8_t>(100)};
    EXPECT_EQ(app::still_sharpness(short_buffer, whole, false), 0);
}

class FocusCheckTest : public ::testing::Test {
public:
    FocusChecks::Time clock{std::chrono::hours(1)};
    std::vector<std::string> sent;
    std::vector<std::string> statuses;
    // The callbacks only record: each focus sent is kept as text, with "auto" for no value. `sent`
    // and `statuses` are declared before `checks` so that they outlive it.
    FocusChecks checks{[this](const ptz::UsbCameraId&, std::optional<std::uint16_t> focus) {
                           sent.push_back(focus ? fmt::format("{}", *focus) : "auto");
                       },
                       [this](const std::string& text) { statuses.push_back(text); }};
    const ptz::UsbCameraId camera{0x14200000, 0x046d, 0x085e};

    void start(std::uint16_t saved, std::uint8_t slot = 1) {
        checks.start(app::FocusCheckStart{"cam input", {}, camera, slot, saved, 0, 1023, {0, 0, 1, 1}, false}, clock);
    }
    // Frames of 50 ms until the check asks for a still, which comes back focused at `peak`.
    bool answer_next(int peak) {
        // Gives up after 200 frames, 10 s on the test clock, so a check that never asks fails the
        // test instead of hanging it.
        for (int i = 0; i < 200; ++i) {
            if (auto source = checks.still_due(clock)) {
                const auto focus = std::uint16_t(std::stoi(sent.back()));
                checks.take_still(*source, still_focused_at(peak, focus), clock);
                return true;
            }
            clock += 50ms;
        }
        return false;
    }
};

TEST_F(FocusCheckTest, APassWithItsPeakInsideEndsOnTheSharpest) {
    start(500, 0);
    EXPECT_EQ(sent, (std::vector<std::string>{"491"}));
    // The time is passed in without moving the clock, so the first still is due 2.5 s after the
    // start as before.
    EXPECT_FALSE(checks.still_due(clock + 2499ms)) << "the camera has 2.5 s to get there";
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(answer_next(503));
    EXPECT_FALSE(checks.check());
    // Seven values are tried and an eighth entry sets the result. 500 and 506 are equally sharp
    // around 503, so the peak falls exactly on it.
    EXPECT_EQ(sent, (std::vector<std::string>{"491", "494", "497", "500", "503", "506", "509", "503"}));
    ASSERT_EQ(statuses.size(), 1u);
    // The first still takes 2.5 s and the other six 350 ms each, which makes 4.6 s. Slot 0 is
    // called Home.
    EXPECT_EQ(statuses[0], "Focus check for Home: 500 → 503, 7 frames in 4.6 s.");
}

TEST_F(FocusCheckTest, APeakAtTheEdgeMovesTheWindowTwiceThenEnds) {
    start(500);
    // The stills are all flat this far from 0, and each new window is centred on the low end of
    // the last: 491 to 509, then 482 to 500, then 473 to 491. Three passes of seven make 21
    // stills.
    for (int i = 0; i < 21; ++i) ASSERT_TRUE(answer_next(0)) << i;
    EXPECT_FALSE(checks.check());
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 7, sent.begin() + 8), std::vector<std::string>{"482"});
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 14, sent.begin() + 15), std::vector<std::string>{"473"});
    EXPECT_EQ(sent.back(), "473");
    ASSERT_EQ(statuses.size(), 1u);
    // Only the start is compared, which leaves the duration open.
    EXPECT_TRUE(statuses[0].starts_with("Focus check for preset 1: 500 → 473, 21 frames in ")) << statuses[0];
}

TEST_F(FocusCheckTest, EndingEarlySendsWhatTheCaseAsksFor) {
    // On air: the sharpest of the pass so far, nothing said.
    start(500);
    ASSERT_TRUE(answer_next(494));
    ASSERT_TRUE(answer_next(494));
    checks.end_on_air();
    // 491 and 494 have been judged and the camera is already on its way to 497, so the check has
    // to send it back to 494.
    EXPECT_EQ(sent.back(), "494");
    EXPECT_FALSE(checks.check());
    // On air before any still: the saved focus.
    start(500);
    checks.end_on_air();
    EXPECT_EQ(sent.back(), "500");
    // A new check replaces one in progress without sending anything back.
    start(500);
    // Emptying the list shows that the new check sends its own first value, 691, and not the old
    // saved focus of 500.
    sent.clear();
    start(700);
    EXPECT_EQ(sent, (std::vector<std::string>{"691"}));
    EXPECT_TRUE(statuses.empty());
}

TEST_F(FocusCheckTest, LostStillsAreAskedAgainAndTheThirdEndsTheCheck) {
    start(500);
    clock += 2500ms;
    // Asking also marks the still as under way, so this call is needed before a still can be lost
    // or taken.
    ASSERT_TRUE(checks.still_due(clock));
    EXPECT_FALSE(checks.still_due(clock)) << "waiting for it";
    checks.still_lost(clock);
    EXPECT_TRUE(checks.still_due(clock)) << "asked again";
    checks.still_lost(clock);
    ASSERT_TRUE(checks.still_due(clock));
    // A still that does come back still counts.
    checks.take_still("cam input", still_focused_at(500, 491), clock);
    EXPECT_EQ(sent.back(), "494");
    // Later steps wait 350 ms, not the 2.5 s of the first move.
    clock += 350ms;
    ASSERT_TRUE(checks.still_due(clock));
    // The good still in between doesn't reset the count, so this is the third loss of the check.
    checks.still_lost(clock);
    EXPECT_FALSE(checks.check()) << "the third lost still ends it";
    EXPECT_EQ(sent.back(), "500") << "the saved focus goes back";
    EXPECT_TRUE(statuses.empty());
}

TEST_F(FocusCheckTest, StillsOfOtherInputsOrNotAskedForAreIgnored) {
    start(500);
    checks.take_still("cam input", still_focused_at(500, 491), clock);
    EXPECT_EQ(checks.check()->frames, 0u) << "not asked for";
    clock += 2500ms;
    ASSERT_TRUE(checks.still_due(clock));
    checks.take_still("other input", still_focused_at(500, 491), clock);
    EXPECT_EQ(checks.check()->frames, 0u);
    // A still from another input must leave the request open, or the right one would be ignored
    // when it arrives.
    EXPECT_TRUE(checks.check()->waiting);
}

}  // namespace
