// The PTZ panel's editor in a camera shot's Properties in the real App frame, on the simulated
// camera run by the real "ptz" thread: the picture it waits for, the focus map it starts and stops, and
// the on-air rules rehearsed from the Tools menu, which keep a camera on Program from mapping.
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_preset_label.h"
#include "app/tools/tools_menu.h"
#include "camera_rig.h"
#include "app/feeds/feeds_desk.h"

#include <gtest/gtest.h>

using namespace app_test;

// Each press is given to one frame and its effect is looked up after another frame, because the
// second frame is the one drawn from the changed state.
TEST(PtzEditor, TheSourceTabWaitsForTheCameraPictureAndMapsAndStopsTheFocus) {
    CameraRig c;
    ASSERT_TRUE(ptz::stand_in());
    ASSERT_TRUE(c.camera_reported());
    c.ui.frame(c.app(), {"✎ Home"});
    c.ui.frame(c.app());
    EXPECT_TRUE(c.ui.drawn.has("Edit: Home"));
    EXPECT_TRUE(c.ui.drawn.has("Waiting for the camera's picture…"));
    const auto map = c.map_button();
    ASSERT_TRUE(c.ui.drawn.find(map, "button"));

    c.ui.frame(c.app(), {map});
    // The run's start names the shot and slot it was made for. Slot 0 is Home, the slot opened
    // above.
    const auto& run = c.app().ptz_desk().camera_moves().focus_maps().run();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->start.shot, c.shot().id);
    EXPECT_EQ(run->start.slot, 0);
    c.ui.frame(c.app());
    // This test delivers no still to the run, so its count stays at 0. The press on the next line
    // must repeat the whole label, count included, to hit the button.
    EXPECT_TRUE(c.ui.drawn.find("Stop (0/24)", "button"));
    c.ui.frame(c.app(), {"Stop (0/24)"});
    EXPECT_FALSE(c.app().ptz_desk().camera_moves().focus_maps().run());
    c.ui.frame(c.app());
    EXPECT_TRUE(c.ui.drawn.find(map, "button"));
}

TEST(PtzEditor, RehearsingWithOnAirRulesKeepsTheCameraOnProgramFromMapping) {
    CameraRig c;
    ASSERT_TRUE(c.camera_reported());
    // Program first gets one default slot per layer, so that row 0 has a slot to hold the shot put
    // there.
    c.app().show().restage_program(std::vector<app::StagingSlot>(c.app().show().layers.size()));
    c.app().show().put_on_program(0, c.shot().id);
    EXPECT_FALSE(c.app().ptz_desk().camera_moves().camera_on_air(std::string(ptz::stand_in_ref))) << "nothing streams or records";

    // This menu entry is a toggle: the first press turns the rules on, and the same press further
    // down turns them off.
    c.open_tools_and_press("Rehearse with on-air rules");
    EXPECT_TRUE(c.app().obs_connection_desk().obs_view().rehearse_on_air_rules);
    EXPECT_EQ(c.app().status().history.back().text, "Rehearsing with on-air rules: Program is protected as if streaming.");
    EXPECT_TRUE(c.app().ptz_desk().camera_moves().camera_on_air(std::string(ptz::stand_in_ref)));

    c.ptz().open_ptz_editor(c.shot().id, 0);
    c.ui.frame(c.app());
    const auto* map = c.ui.drawn.find(c.map_button(), "button");
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->enabled) << "a live camera is locked";
    // Calling the desk directly bypasses the disabled button, which shows that the desk refuses a
    // live camera by itself and says why.
    c.app().ptz_desk().start_focus_map(c.shot().id, 0);
    EXPECT_EQ(c.app().status().history.back().text, "Focus map: not while the camera is live.");
    EXPECT_FALSE(c.app().ptz_desk().camera_moves().focus_maps().run());

    // The shot stays on Program here. Only the rules change, and that alone takes the camera off
    // air again.
    c.open_tools_and_press("Rehearse with on-air rules");
    EXPECT_FALSE(c.app().obs_connection_desk().obs_view().rehearse_on_air_rules);
    EXPECT_EQ(c.app().status().history.back().text, "On-air rules off: nothing is locked until you stream or record.");
    EXPECT_FALSE(c.app().ptz_desk().camera_moves().camera_on_air(std::string(ptz::stand_in_ref)));
}

TEST(PtzEditor, TheRehearseStatusLines) {
    // The long text needs all three values: rules off, not live, camera held. In the last row live
    // is true, so the held camera gets the short text.
    struct Case {
        bool on, live, held;
        const char* text;
    };
    const Case cases[] = {
        {true, false, true, "Rehearsing with on-air rules: Program is protected as if streaming."},
        {false, false, false, "On-air rules off: nothing is locked until you stream or record."},
        {false, false, true,
         "On-air rules off: nothing is locked until you stream or record, so the camera on Program goes to Preview's "
         "preset now."},
        {false, true, true, "On-air rules off: nothing is locked until you stream or record."},
    };
    for (const auto& c : cases) EXPECT_EQ(app::rehearse_toggled_text(c.on, c.live, c.held), c.text);
}

TEST(PtzEditor, SlotLabels) {
    // The names are indexed by slot, with Home at 0. Slot 0 holds only spaces and counts as
    // unnamed, while "Pulpit " loses its trailing space in "1 · Pulpit".
    const std::array<std::string, 5> names{"  ", "Pulpit ", "", "Choir", ""};
    EXPECT_EQ(app::ptz_preset_label(names, 0), "Home");
    EXPECT_EQ(app::ptz_preset_label({"Stage", "", "", "", ""}, 0), "Stage");
    EXPECT_EQ(app::ptz_preset_label(names, 1), "1 · Pulpit");
    EXPECT_EQ(app::ptz_preset_label(names, 2), "Preset 2");
    EXPECT_EQ(app::ptz_preset_label(names, 3), "3 · Choir");
    // Slot 7 lies past the five names and still gets a plain numbered label.
    EXPECT_EQ(app::ptz_preset_label(names, 7), "Preset 7");
}
