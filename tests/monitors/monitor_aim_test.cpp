// Where a click on Preview or Program aims a PTZ camera's shot.
#include "app/monitors/monitor_aim.h"

#include <gtest/gtest.h>

using namespace app;

TEST(MonitorAim, APreviewClickPushesInAroundThePointWithinThePicture) {
    const NormRect whole{};
    struct Case {
        std::array<float, 2> click;
        float zoom;
        std::array<float, 2> centre;
    } cases[] = {
        {{0.5f, 0.5f}, 1.5f, {0.5f, 0.5f}},
        {{0.1f, 0.9f}, 1.5f, {0.0f, 1.0f}},  // held at the picture's edges
    };
    for (const auto& c : cases) {
        auto reframe = preview_reframe(point_in_shot(c.click, whole, 1.0f, {0.5f, 0.5f}), 1.0f);
        EXPECT_FLOAT_EQ(reframe.zoom, c.zoom);
        EXPECT_NEAR(reframe.centre[0], c.centre[0], 1e-6);
        EXPECT_NEAR(reframe.centre[1], c.centre[1], 1e-6);
    }
    EXPECT_FLOAT_EQ(preview_reframe({0.5f, 0.5f}, 3.0f).zoom, 2.0f);
    // A shot in the canvas's right half: the canvas point is taken into the shot's picture.
    auto in_shot = point_in_shot({0.75f, 0.5f}, {0.5f, 0.0f, 0.5f, 1.0f}, 1.0f, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(in_shot[0], 0.5f);
}

TEST(MonitorAim, AProgramClickGlidesToAViewAroundThePoint) {
    auto plain = program_live_view({0.5f, 0.5f}, 1.0f, {0.5f, 0.5f});
    EXPECT_NEAR(plain.size, 2.0f / 3.0f, 1e-6);
    EXPECT_NEAR(plain.origin[0], 1.0f / 6.0f, 1e-6);
    EXPECT_NEAR(plain.origin[1], 1.0f / 6.0f, 1e-6);
    auto zoomed = program_live_view({0.5f, 0.5f}, 2.0f, {0.5f, 0.5f});
    EXPECT_NEAR(zoomed.size, 0.8f, 1e-6);
    EXPECT_NEAR(zoomed.origin[0], 0.1f, 1e-6);
    auto corner = program_live_view({0.0f, 1.0f}, 1.0f, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(corner.origin[0], 0.0f);
    EXPECT_NEAR(corner.origin[1], 1.0f / 3.0f, 1e-6);
}
