// The Video tab's line over OBS's video: the sides' ratios and the frame rate with two decimals,
// a denominator of 0 read as 1.
#include "app/onboarding/preflight_video_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(PreflightVideoRules, TheLineReadsRatiosAndFrameRate) {
    struct Case {
        app::VideoSettings video;
        const char* line;
    } cases[] = {
        {{30000, 1001, 1920, 1080, 1280, 720}, "1920×1080 base (16:9) · 1280×720 output (16:9) · 29.97 fps"},
        {{30, 0, 1920, 1080, 1920, 1080}, "1920×1080 base (16:9) · 1920×1080 output (16:9) · 30.00 fps"},
        {{60000, 1001, 1080, 1920, 720, 1280}, "1080×1920 base (9:16) · 720×1280 output (9:16) · 59.94 fps"},
        {{0, 0, 0, 0, 0, 0}, "0×0 base (0:0) · 0×0 output (0:0) · 0.00 fps"},
        {{24000, 1001, 1000, 1000, 0, 720}, "1000×1000 base (1:1) · 0×720 output (0:1) · 23.98 fps"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::video_tab_line(c.video), c.line);
}

TEST(PreflightVideoRules, OnlyATallerThanWideCanvasIsPortrait) {
    EXPECT_TRUE(app::portrait_canvas({30, 1, 1080, 1920, 1080, 1920}));
    EXPECT_FALSE(app::portrait_canvas({30, 1, 1920, 1080, 1920, 1080}));
    EXPECT_FALSE(app::portrait_canvas({30, 1, 1080, 1080, 1080, 1080}));
}

}  // namespace
