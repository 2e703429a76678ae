// The Trim tab's bar: where a dragged handle may go, the out point's snap to the clip's end,
// the lengths it works with, and real frames dragging the handles.
#include "app/harness/panel_runner.h"
#include "app/library/trim_bar.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_value = std::numeric_limits<float>::infinity();

TEST(TrimBar, HandlesStayInTheClipAndApartAndAHandleWithoutRoomStays) {
    struct Case {
        float in, out, delta, want;
    };
    // The in handle: at least 0, at most out − 0.05.
    const Case ins[] = {
        {10, 30, 5, 15}, {10, 30, -20, 0}, {10, 30, 25, 29.95f}, {0, 0.04f, 1, 0} /* no room */,
        {0, 0.05f, 1, 0}, {5, 30, nan_value, 5}, {5, 30, inf_value, 5},
    };
    for (const auto& c : ins) EXPECT_FLOAT_EQ(app::ui::trim_in_after_drag(c.in, c.out, c.delta), c.want) << c.in << " " << c.delta;
    // The out handle: at least in + 0.05, at most the clip's end (60 s here).
    const Case outs[] = {
        {10, 30, 5, 35}, {10, 30, -25, 10.05f}, {10, 30, 100, 60}, {59.97f, 59.99f, -1, 59.99f} /* no room */,
        {10, 30, nan_value, 30},
    };
    for (const auto& c : outs)
        EXPECT_FLOAT_EQ(app::ui::trim_out_after_drag(c.out, c.in, 60, c.delta), c.want) << c.in << " " << c.delta;
}

TEST(TrimBar, AnOutPointNearTheEndIsNoneAndOddLengthsCountAsAThousandth) {
    EXPECT_FALSE(app::ui::trim_stored_out(59.9f, 60));
    EXPECT_FALSE(app::ui::trim_stored_out(60, 60));
    EXPECT_EQ(app::ui::trim_stored_out(59.8f, 60), 59.8f);
    EXPECT_FALSE(app::ui::trim_stored_out(nan_value, 60));
    const std::pair<float, float> lengths[] = {{60, 60}, {0, 0.001f}, {-3, 0.001f}, {nan_value, 0.001f}, {inf_value, 0.001f}, {0.0005f, 0.001f}};
    for (const auto& [given, used] : lengths) EXPECT_FLOAT_EQ(app::ui::trim_bar_duration(given), used) << given;
}

struct BarFrames {
    app_test::Headless context;
    PanelRunner runner{640, 420, std::nullopt, false};
    app::ui::Recorder drawn;
    app::ui::TrimRows rows;
    app::ui::TrimTrack track;
    void frame() { runner.frame([&] { app::ui::trim_bar(rows, track); }, drawn); }
    ImVec2 handle(float seconds) const {
        const float f = std::clamp(seconds / rows.length, 0.0f, 1.0f);
        return {track.min.x + f * (track.max.x - track.min.x), (track.min.y + track.max.y) / 2};
    }
    void drag(float seconds, float dx) {
        runner.drag(handle(seconds), ImVec2(dx, 0), [&] { app::ui::trim_bar(rows, track); }, drawn);
    }
};

// 60 s over a 480-point track: 8 points a second. Dragging "out" to the end stores none, back
// stores it again; "in" dragged past "out" stops 0.05 s short of it.
TEST(TrimBar, DraggingTheHandlesInRealFrames) {
    BarFrames f;
    f.rows.clip_path = "/media/clip.mp4";
    f.rows.length = 60;
    f.rows.out = 60;
    f.frame();
    EXPECT_FLOAT_EQ(f.track.max.x - f.track.min.x, 480);
    EXPECT_FLOAT_EQ(f.track.max.y - f.track.min.y, 120) << "no previews: the tall track";
    EXPECT_TRUE(f.drawn.has("🎬 Open in Video Editor")) << "the rows are laid out around the track";
    EXPECT_TRUE(f.drawn.has("✅ Apply to Slot"));
    f.drag(60, -80);
    ASSERT_TRUE(f.rows.out_set);
    EXPECT_NEAR(f.rows.out, 50, 0.01);
    f.drag(50, 80);
    EXPECT_FALSE(f.rows.out_set) << "within 0.1 s of the end";
    f.drag(60, -40);
    ASSERT_TRUE(f.rows.out_set);
    EXPECT_NEAR(f.rows.out, 55, 0.01);
    f.drag(0, 1000);
    EXPECT_NEAR(f.rows.in, 54.95, 0.01) << "in stops 0.05 s before out";
    EXPECT_TRUE(f.drawn.has("Trim: 00:55.0 – 00:55.0 (of 01:00.0)"));
    f.drag(55, -1000);
    EXPECT_NEAR(f.rows.out, 55, 0.01) << "out, on top where the two meet, stops 0.05 s after in";
    EXPECT_NEAR(f.rows.in, 54.95, 0.01);
}

TEST(TrimBar, WithPreviewsTheTilesShowTheTimesOverAShortTrack) {
    BarFrames f;
    f.rows.length = 75.3f;
    f.rows.in = 5;
    f.rows.out = 75.3f;
    f.track.frame_at = [](float) -> ImTextureID { return nullptr; };  // nothing decoded yet
    f.frame();
    EXPECT_FLOAT_EQ(f.track.max.y - f.track.min.y, 36);
    EXPECT_TRUE(f.drawn.has("In"));
    EXPECT_TRUE(f.drawn.has("Out"));
    EXPECT_TRUE(f.drawn.has("00:05.0"));
    EXPECT_TRUE(f.drawn.has("01:15.3"));
}

}  // namespace
