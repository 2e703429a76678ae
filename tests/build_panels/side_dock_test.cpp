// The side dock: which panes show and how wide, the divider's drag held between 0.2 and 0.75,
// the library rectangle kept only while the library shows, and the debug line's pace.
#include "app/harness/panel_runner.h"
#include "app/pictures/side_dock.h"
#include "app/ui/shared_widgets.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Lays out a dock at a given width, replays its body in a headless window and compares what was
// drawn with what stayed in the keep. The rig owns that keep, so a share changed by a drag in one
// frame feeds the layout of the next. The width table and the debug line are checked by direct
// calls with plain numbers, without a window. Expected positions start from the dock's left edge
// at 50, add the frame's inset of 8 and divide the 884 points of content by the share.
struct DockRig {
    app::DockKeep keep;
    app::ui::Recorder drawn;
    std::vector<std::string> anchors;

    // One dock 900 points wide in a 1000 × 600 window; returns the body to replay frames with.
    std::function<void()> body(bool editors, bool properties_first = true) {
        // The closure holds a pointer to the rig, so the rig has to outlive the replays. The
        // layout is worked out inside it, because the share may change between two frames of one
        // drag.
        return [this, editors, properties_first] {
            // Emptied on each replay: after several frames the list names just the panes anchored
            // in the last one.
            anchors.clear();
            const auto state = app::layout_side_dock(900, keep.properties_share, editors, properties_first, false, false);
            app::DockBodies bodies;
            bodies.properties = [] { app::ui::text("properties body"); };
            bodies.library = [] { app::ui::text("library body"); };
            bodies.anchor = [this](const std::string& name, ImVec2, ImVec2) { anchors.push_back(name); };
            ImGui::SetCursorScreenPos(ImVec2(50, 20));
            app::dock_frame("##dock", 900, true, 900, [&] { app::side_dock_body(keep, state, bodies); });
        };
    }
};

}  // namespace

TEST(SideDock, PanesShareTheDockSideBySideOrOneAtATimeWhenNarrow) {
    struct Case {
        float width;
        bool editors, properties_first, expanded;
        bool properties, library, audio, compact;
        float properties_width, library_width;
    };
    // Content is the width less 16; the divider's 8 points sit between properties and library.
    const Case cases[] = {
        {900, true, true, false, true, true, false, false, 0.45f * 884, 884 - 8 - 0.45f * 884},
        {440, true, true, false, true, false, false, true, 424, 0},
        {440, true, false, false, false, true, false, true, 0, 424},
        {440, false, true, false, false, true, false, false, 0, 424},
        {1200, true, true, true, true, true, true, false, 0.45f * 1184, 1184 - 248 - 8 - 0.45f * 1184},
        {600, false, true, true, false, true, true, false, 0, 584 - 248},
        {600, true, true, true, true, true, false, false, 0.45f * 584, 584 - 8 - 0.45f * 584},
    };
    // For 1200 expanded: content 1184, properties 0.45 × 1184 = 532.8, audio 248, divider 8, which
    // leaves the library 395.2. At 600 expanded the audio outputs fit beside the library alone but
    // give way once the properties show too.
    for (const auto& c : cases) {
        const auto s = app::layout_side_dock(c.width, 0.45f, c.editors, c.properties_first, c.expanded, false);
        SCOPED_TRACE(testing::Message() << "width " << c.width << " editors " << c.editors << " expanded " << c.expanded);
        EXPECT_EQ(s.properties, c.properties);
        EXPECT_EQ(s.library, c.library);
        EXPECT_EQ(s.audio, c.audio);
        EXPECT_EQ(s.compact, c.compact);
        EXPECT_FLOAT_EQ(s.properties_width, c.properties_width);
        EXPECT_FLOAT_EQ(s.library_width, c.library_width);
    }
    // Beside the audio outputs a wide share would squeeze the library: it keeps its floor.
    EXPECT_FLOAT_EQ(app::layout_side_dock(1200, 0.75f, true, true, true, false).library_width, 120);
}

TEST(SideDock, DraggingTheDividerStopsAtAFifthAndAtThreeQuarters) {
    app_test::Headless context;
    PanelRunner runner{1000, 600, std::nullopt, false};
    DockRig rig;
    const auto body = rig.body(true);
    runner.frame(body, rig.drawn);
    ASSERT_NE(rig.drawn.find("dock divider", "divider"), nullptr);
    EXPECT_EQ(rig.anchors, (std::vector<std::string>{"properties", "library"}));
    // The divider sits right of the properties pane: dock at 50, frame inset 8.
    const float divider_x = 50 + 8 + rig.keep.properties_share * 884 + 4;
    runner.drag(ImVec2(divider_x, 300), ImVec2(-800, 0), body, rig.drawn);
    EXPECT_FLOAT_EQ(rig.keep.properties_share, app::min_properties_share);
    // The divider moved with the share, so the next grab is worked out afresh: 58 + 0.2 × 884 + 4
    // = 238.8. A press at the old place would miss it.
    const float moved_x = 50 + 8 + app::layout_side_dock(900, rig.keep.properties_share, true, true, false, false).properties_width + 4;
    runner.drag(ImVec2(moved_x, 300), ImVec2(900, 0), body, rig.drawn);
    EXPECT_FLOAT_EQ(rig.keep.properties_share, app::max_properties_share);
    // A drag beside the divider moves nothing.
    runner.drag(ImVec2(moved_x - 100, 300), ImVec2(-300, 0), body, rig.drawn);
    // The press landed at 138.8, while the divider now stands at 58 + 663 + 4 = 725.
    EXPECT_FLOAT_EQ(rig.keep.properties_share, app::max_properties_share);
}

TEST(SideDock, TheLibraryRectangleIsKeptOnlyWhileTheLibraryShows) {
    app_test::Headless context;
    PanelRunner runner{1000, 600, std::nullopt, false};
    DockRig rig;
    runner.frame(rig.body(false), rig.drawn);
    EXPECT_EQ(rig.drawn.find("dock divider"), nullptr) << "no divider beside the library alone";
    ASSERT_TRUE(rig.keep.library_rect);
    // Entry 0 is the left edge, 50 + 8, and entry 2 the right one: alone, the library takes the
    // whole 884 points.
    EXPECT_FLOAT_EQ((*rig.keep.library_rect)[0], 58);
    EXPECT_FLOAT_EQ((*rig.keep.library_rect)[2], 58 + 884);
    EXPECT_TRUE(rig.drawn.has("library body"));

    // Narrow and holding the properties: the library is hidden and has no rectangle.
    runner.frame(
        [&] {
            // The same keep is used as in the frame before, so a rectangle left over from it would
            // show here. The last argument is the floating flag.
            const auto state = app::layout_side_dock(400, 0.45f, true, true, false, true);
            app::side_dock_body(rig.keep, state, {});
        },
        rig.drawn);
    EXPECT_FALSE(rig.keep.library_rect);
    EXPECT_TRUE(rig.keep.floats) << "the dock's floating flag is copied every frame";
}

TEST(SideDock, TheDebugLineComesAtMostOnceASecondAndOnlyWhenSwitchedOn) {
    app::DockKeep keep;
    const auto state = app::layout_side_dock(900, 0.5f, true, true, false, false);
    const auto t0 = std::chrono::steady_clock::now();
    // A call while switched off does not use up the second: the next call, at the same t0, still
    // gets its line.
    EXPECT_FALSE(app::dock_debug_line(state, false, keep, t0));
    const auto line = app::dock_debug_line(state, true, keep, t0);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "dock: total=900 left=442 right=434 audio=0 properties=true library=true floating=false compact=false "
                     "expanded=false");
    // Nor does a refused call restart the second. It is counted from the line given at t0, so the
    // next one is due at exactly 1000 ms.
    EXPECT_FALSE(app::dock_debug_line(state, true, keep, t0 + std::chrono::milliseconds(999)));
    EXPECT_TRUE(app::dock_debug_line(state, true, keep, t0 + std::chrono::seconds(1)));
}
