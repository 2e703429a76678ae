// The window row of scrolling words: the whole frame or a band of lines, where the band sits and
// where the first line starts.
#include "app/ui/scroll_controls.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

namespace {

using picture_panels_test::PanelFrames;

TEST(ScrollWindowControls, ABandOfThreeLinesOrTheWholeFrameAndWhereTheWordsStart) {
    show::ScrollSettings settings;
    bool changed = false;
    // The result is overwritten in each frame, so a check of changed speaks about the latest frame
    // alone.
    PanelFrames frames([&] { changed = app::ui::scroll_window_controls(settings); });
    frames.frame();
    EXPECT_EQ(frames.item("scroll_window").value, "Whole frame");
    EXPECT_FALSE(frames.drawn.has("scroll_band_lines")) << "no band fields over the whole frame";
    EXPECT_FALSE(changed);
    // The second argument enters values by control id. For a drop-down the value is the entry's
    // index: 0 is the whole frame, 1 a band.
    frames.frame({}, {{"scroll_window", 0}});
    EXPECT_FALSE(changed) << "the current mode changes nothing";
    frames.frame({}, {{"scroll_window", 1}});
    EXPECT_TRUE(changed);
    // A band starts at three lines. Zero lines is how the settings say "whole frame", as the
    // switch back below shows.
    EXPECT_EQ(settings.band_lines, 3.0f);
    // Both entries are out of range: 40 lines are held to 12, and 150% to 100%, which is stored as
    // the fraction 1.0.
    frames.frame({}, {{"scroll_band_lines", 40}, {"scroll_band_at", 150}});
    EXPECT_EQ(frames.item("scroll_window").value, "A band");
    EXPECT_EQ(settings.band_lines, 12.0f);
    EXPECT_EQ(settings.band_at, 1.0f) << "150% is the foot";
    frames.frame({}, {{"scroll_band_at", 25}, {"scroll_start", 2}});
    EXPECT_FLOAT_EQ(settings.band_at, 0.25f);
    EXPECT_EQ(settings.start, show::ScrollStart::Foot);
    EXPECT_EQ(frames.item("scroll_band_at").hover, "Where the band sits: 0% at the top of the frame, 100% at its foot");
    frames.frame({}, {{"scroll_window", 0}});
    EXPECT_EQ(settings.band_lines, 0.0f);
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("scroll_band_lines"));
    EXPECT_EQ(frames.item("scroll_start").value, "Bottom");
}

}  // namespace
