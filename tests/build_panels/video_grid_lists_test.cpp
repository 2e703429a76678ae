// The Preflight Video grid's three combo boxes, each of its own, with the custom fields held to
// their ranges, and the shot's monitoring list in its combo box.
#include "app/onboarding/preflight_video_grid.h"
#include "app/ui/combo_choice_lists.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using picture_panels_test::PanelFrames;

TEST(PreflightVideoGrid, EachListIsItsOwnComboAndTheCustomFieldsHoldTheirRanges) {
    // 30/1 frames a second, with canvas and output both at 1920×1080, so a change to one size
    // alone shows against the other.
    app::VideoSettings edit{30, 1, 1920, 1080, 1920, 1080};
    PanelFrames frames([&] { app::video_edit_grid(edit); });
    frames.frame();
    // Label and value are joined so that one comparison covers which combos there are and what
    // each shows.
    std::set<std::string> combos;
    for (const auto& item : frames.drawn.items)
        if (item.kind == "combo") combos.insert(item.label + "=" + item.value);
    EXPECT_EQ(combos, (std::set<std::string>{"video_canvas=1920×1080", "video_output=1920×1080", "video_fps=30"}));

    // The number is the entry's position in the list, not a size. Position 2 sets both output
    // dimensions at once.
    frames.frame({}, {{"video_output", 2}});
    EXPECT_EQ(std::pair(edit.output_width, edit.output_height), std::pair(1280u, 720u));
    EXPECT_EQ(std::pair(edit.base_width, edit.base_height), std::pair(1920u, 1080u)) << "the canvas stays";
    frames.frame({}, {{"video_fps", 1}});
    // The rate is kept as a fraction: 60000/1001 is about 59.94 and has no exact decimal form.
    EXPECT_EQ(std::pair(edit.fps_numerator, edit.fps_denominator), std::pair(60000u, 1001u));
    EXPECT_EQ(std::pair(edit.output_width, edit.output_height), std::pair(1280u, 720u));

    frames.frame({"Custom…"});
    // Each value lies outside its range and is moved to the nearest limit: 5000 to 4096, 0 to 1
    // and 2 to 8. A denominator of 0 would leave the frame rate undefined.
    frames.frame({"Custom…"}, {{"Base width", 5000}, {"FPS denominator", 0}, {"Output height", 2}});
    EXPECT_EQ(edit.base_width, 4096u);
    EXPECT_EQ(edit.fps_denominator, 1u);
    EXPECT_EQ(edit.output_height, 8u);
}


TEST(AudioMonitorCombo, ShowsTheCurrentLabelAndTakesAnEntryByItsPosition) {
    auto monitor = show::AudioMonitor::Off;
    bool changed = false;
    PanelFrames frames([&] { changed = app::ui::audio_monitor_combo("##shot_monitor_combo", monitor, 240); });
    frames.frame();
    EXPECT_EQ(frames.item("shot_monitor_combo").value, "Off (not monitored locally)");
    frames.frame({}, {{"shot_monitor_combo", 1}});
    EXPECT_TRUE(changed);
    EXPECT_EQ(monitor, show::AudioMonitor::MonitorOnly);
    // The new label is looked for in a fresh frame, drawn after the choice was stored.
    frames.frame();
    EXPECT_EQ(frames.item("shot_monitor_combo").value, "Monitor Only (mutes stream/record!)");
    // A position past the end of the list must leave the value alone instead of being cast to a
    // setting that doesn't exist.
    frames.frame({}, {{"shot_monitor_combo", 7}});
    EXPECT_EQ(monitor, show::AudioMonitor::MonitorOnly) << "no such entry";
}

}  // namespace
