// The output sizes offered for a canvas and the labels of frame rates.
#include "settings/video_choices.h"

#include <gtest/gtest.h>

namespace {

using settings::OutputSize;
using Sizes = std::vector<OutputSize>;

}  // namespace

TEST(VideoChoices, OutputSizesAreTheCanvasScaledDownEvenAndOnceEach) {
    struct Case {
        std::uint32_t width, height;
        Sizes sizes;
    };
    // The sizes fit dividing both sides by 1, 1.25, 1.5 and so on up to 3, rounding to the nearest
    // whole and then down to even: 720 / 2.75 = 261.8 gives 262, and 1920 / 1.75 = 1097.1 gives
    // 1097, then 1096. For 2x2 the divisor 1.25 gives 2x2 again, listed once; larger ones end at 0
    // and are left out.
    const std::vector<Case> cases = {
        {1920, 1080, {{1920, 1080}, {1536, 864}, {1280, 720}, {1096, 616}, {960, 540}, {852, 480}, {768, 432},
                      {698, 392}, {640, 360}}},
        {1280, 720, {{1280, 720}, {1024, 576}, {852, 480}, {730, 410}, {640, 360}, {568, 320}, {512, 288},
                     {464, 262}, {426, 240}}},
        {1080, 1920, {{1080, 1920}, {864, 1536}, {720, 1280}, {616, 1096}, {540, 960}, {480, 852}, {432, 768},
                      {392, 698}, {360, 640}}},
        {2, 2, {{2, 2}}},
        {1, 1, {}},
        {0, 1080, {}},
        {1920, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(settings::output_scale_choices(c.width, c.height), c.sizes);
    }
}

TEST(VideoChoices, AFrameRateReadsAsItsStandardLabelOrWithThreeDecimals) {
    struct Case {
        std::uint32_t numerator, denominator;
        const char* label;
    };
    // 120/1 and 60/2 come out as the quotient with three decimals. A denominator of 0 has no
    // quotient and reads as a dash.
    for (const auto& c : std::vector<Case>{{60, 1, "60"},
                                           {30000, 1001, "29.97"},
                                           {24000, 1001, "23.976"},
                                           {120, 1, "120.000"},
                                           {60, 2, "30.000"},
                                           {30, 0, "—"}})
        EXPECT_EQ(settings::fps_choices(c.numerator, c.denominator), c.label) << c.numerator << "/" << c.denominator;
    // An ASSERT, so that a changed count ends the test before front() and back() are read.
    ASSERT_EQ(settings::standard_frame_rates.size(), 10u);
    EXPECT_EQ(settings::standard_frame_rates.front().label, "60");
    EXPECT_EQ(settings::standard_frame_rates.back().label, "20");
}
