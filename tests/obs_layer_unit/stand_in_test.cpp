// The simulated PTZ camera's window.
#include "ptz/stand_in.h"

#include <gtest/gtest.h>

TEST(StandIn, ViewRectFollowsThePoseInsideThePicture) {
    ptz::PtzStandIn camera("/nowhere.png", 1920, 1080);
    EXPECT_EQ(camera.view_rect(0, 0), (ptz::ViewRect{480, 270, 960, 540}));
    EXPECT_EQ(camera.view_rect(10, -5), (ptz::ViewRect{339, 341, 960, 540}));
    EXPECT_EQ(camera.view_rect(100, 0).x, 0u);
    EXPECT_EQ(camera.view_rect(-100, 100), (ptz::ViewRect{960, 0, 960, 540}));
    // A tall picture: the window is limited by its height.
    ptz::PtzStandIn tall("/nowhere.png", 4000, 1000);
    EXPECT_EQ(tall.view_rect(0, 0).width, 1600u);
    EXPECT_EQ(tall.view_rect(0, 0).height, 900u);
    EXPECT_EQ(camera.pose(), (std::pair<float, float>{0, 0}));
    camera.set_pose(3, -2);
    EXPECT_EQ(camera.pose(), (std::pair<float, float>{3, -2}));
}
