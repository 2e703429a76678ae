// The Show Content and Show Structure windows on frames of the real App, opened from the File menu:
// ticks and placeholders applied after the window, the chart of the loaded show with its opened
// layer, a show picked in the Pre-show window drawn from its file (or the reason it can't be),
// and stranded overlay layers cleared.
#include "show_records/live/row_groups.h"
#include "app/show/edited_copies.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_structure/show_structure_desk.h"
#include "fakes.h"
#include "support/build_paths.h"
#include "platform/files.h"
#include "status_history.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;

// Drives the real App through headless frames: a test passes the labels to press into a frame,
// then reads what was drawn from ui.drawn or looks at the show model. The rig starts with three
// layers: two camera shots, one title marked as recurring, and an empty layer with a guest role.
// Expected counts and indexes in the tests rest on that arrangement. What a press changes is often
// drawn one frame later, so many presses are followed by an empty frame before the drawing is
// checked. Tests use the File menu for the loaded show and open_window with a path for a saved
// one.
struct ContentRig : Rig {
    Headless ui;
    ContentRig() {
        // One frame runs before the connection and another after the start screen is closed, so a
        // test's first press meets an app that has already drawn itself in that state.
        ui.frame(*app);
        connect_now();
        app->main_windows_desk().close_start_screen();
        ui.frame(*app);
        std::vector<app::Layer> rows(3);
        rows[0].name = "Cameras";
        rows[1].name = "Titles";
        rows[2].name = "Guest";
        rows[2].role = show::LayerRole{show::LayerRole::Guest{1}};
        rows[0].shots.push_back(app::Shot::make("Wide", show::SourceType::Camera, "/dev/video0"));
        rows[0].shots.push_back(app::Shot::make("Close", show::SourceType::Camera, "/dev/video1"));
        rows[1].shots.push_back(app::Shot::make("Show title", show::SourceType::Title, "Demo"));
        // This is the one marked shot out of three, the source of "1 of 3 marked for every show".
        rows[1].shots.back().recurring = true;
        app->show().set_layers(std::move(rows));
    }
    void frame(std::set<std::string> press = {}) { ui.frame(*app, std::move(press)); }
};

}  // namespace

TEST(ShowContentWindow, TicksAndPlaceholdersAreAppliedAfterTheWindow) {
    ContentRig rig;
    rig.frame({"File"});
    rig.frame({"🗂 Show Content…"});
    // The entry pressed in the frame before opens the window; this frame has no press and gives it
    // a chance to draw.
    rig.frame();
    ASSERT_TRUE(rig.ui.drawn.find("🗂 Show Content", "window"));
    EXPECT_TRUE(rig.ui.drawn.has("Guest")) << "a layer with a role is listed even empty";
    EXPECT_TRUE(rig.ui.drawn.has("1 of 3 marked for every show · 0 placeholders waiting"));
    rig.frame({"keep Wide"});
    EXPECT_TRUE(rig.app->show().layers[0].shots[0].recurring);
    // The tick is a toggle. Wide has just gained its mark and Show title loses the one it began
    // with, so the number marked stays at one, and with the placeholder added it reads 1 of 4.
    rig.frame({"keep Show title"});
    EXPECT_FALSE(rig.app->show().layers[1].shots[0].recurring);

    // "+ placeholder" on the first listed layer opens its add row; Add with a label adds the slot.
    rig.frame({"+ placeholder"});
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.find("Placeholder label", "field"));
    // The text is typed in one frame and added in the next. The spaces at both ends are there to
    // show that the label is trimmed before it becomes the slot's name.
    rig.ui.drawn.type["Placeholder label"] = "  Today's guest  ";
    rig.frame();
    rig.frame({"Add"});
    ASSERT_EQ(rig.app->show().layers[0].shots.size(), 3u);
    // Wide and Close hold indexes 0 and 1, so index 2 means that the placeholder went to the end
    // of the layer.
    const auto& slot = rig.app->show().layers[0].shots[2];
    EXPECT_TRUE(slot.is_placeholder);
    EXPECT_EQ(slot.name, "Today's guest");
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("1 of 4 marked for every show · 1 placeholder waiting"));
    EXPECT_FALSE(rig.ui.drawn.find("Placeholder label", "field")) << "the add row closed";

    // A blank label adds nothing, and the row closes all the same; Cancel closes it too.
    rig.frame({"+ placeholder"});
    rig.frame();
    rig.frame({"Add"});
    EXPECT_EQ(rig.app->show().layers[0].shots.size(), 3u);
    rig.frame({"+ placeholder"});
    rig.frame();
    let_media_scan_end([&] { rig.frame(); }, rig.ui.drawn);
    rig.frame({"Cancel"});
    rig.frame();
    EXPECT_FALSE(rig.ui.drawn.find("Placeholder label", "field"));
    EXPECT_TRUE(rig.ui.drawn.has("+ placeholder"));

    // ✕ removes the placeholder from the show.
    rig.frame({"✕"});
    // Three shots less the placeholder leaves Wide and Close.
    EXPECT_EQ(rig.app->show().layers[0].shots.size(), 2u);
}

TEST(ShowContentWindow, AShowWithoutShotsSaysSoAndNothingElse) {
    ContentRig rig;
    // The layers stay and just their shots go, so the message depends on shots and not on layers.
    // The guest layer, listed while empty in the test above, gets no add button here because no
    // other layer has a shot either.
    for (std::size_t row = 0; row < rig.app->show().layers.size(); ++row)
        app::edit_layer_copy(rig.app->show(), row, [](app::Layer& layer) { layer.shots.clear(); });
    rig.frame({"File"});
    rig.frame({"🗂 Show Content…"});
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("This show has no shots yet."));
    EXPECT_FALSE(rig.ui.drawn.has("+ placeholder"));
}

TEST(ShowStructureWindow, TheLoadedShowsChartOpensALayerAndClearsStrandedOverlays) {
    ContentRig rig;
    // An empty overlay layer outside any applied layout's band: stranded.
    rig.app->show().push_layer();
    // push_layer appends, so the new layer is the last one: index 3 after the rig's three.
    // Renaming it keeps the count, so the next edit can find it the same way.
    app::edit_layer_copy(rig.app->show(), rig.app->show().layers.size() - 1, [&](app::Layer& layer_copy) {
        layer_copy.name = "Old Overlay";
    });
    app::edit_layer_copy(rig.app->show(), rig.app->show().layers.size() - 1, [&](app::Layer& layer_copy) {
        layer_copy.group = app::row_groups::overlays;
    });
    rig.frame({"File"});
    rig.frame({"🗺 Show Structure…"});
    rig.frame();
    ASSERT_TRUE(rig.ui.drawn.find("Show Structure", "window"));
    EXPECT_TRUE(rig.ui.drawn.has("Cameras"));
    EXPECT_TRUE(rig.ui.drawn.has("No outputs"));
    EXPECT_TRUE(rig.ui.drawn.has("On air")) << "the loaded show's legend";
    EXPECT_TRUE(rig.ui.drawn.has("1 stranded overlay layer from an older bug"));
    rig.frame({"structure-stack0"});
    // marked_layer is an optional, so layer 0 being marked is distinct from nothing being marked.
    // A second press on the same stack takes the mark away again.
    EXPECT_EQ(rig.app->show_structure_desk().window().marked_layer, 0u);
    rig.frame({"structure-stack0"});
    EXPECT_FALSE(rig.app->show_structure_desk().window().marked_layer);
    // Counted just before the press: four layers with the overlay, so three must remain.
    const auto rows = rig.app->show().layers.size();
    rig.frame({"Clear them"});
    EXPECT_EQ(rig.app->show().layers.size(), rows - 1);
    EXPECT_TRUE(status_said(*rig.app, "Cleared 1 stranded overlay layer — save the show to keep it.", false));
    rig.frame({"🔌 Hardware"});
    rig.frame();
    EXPECT_TRUE(rig.app->show_structure_desk().window().structure_tab);
    EXPECT_TRUE(rig.ui.drawn.has("Wide")) << "the cameras the show uses, by the shot that uses each";
    const auto* chooser = rig.ui.drawn.find("hardware_role_camera_/dev/video0", "combo");
    ASSERT_TRUE(chooser);
    // This test hands over no device list, so the chooser is still waiting. The next test supplies
    // one and gets a different value.
    EXPECT_EQ(chooser->value, "Asking OBS…") << "no OBS here to list this computer's cameras";
}

TEST(ShowStructureWindow, ADeviceChosenForAMissingCameraGoesToEveryShotOfIt) {
    ContentRig rig;
    // The new shot lands at index 2, so /dev/video0 is used by shots 0 and 2 with Close, on
    // another device, between them. That shows the change reaches both and skips the one in the
    // middle.
    rig.app->show().add_shot(0, app::Shot::make("Wide again", show::SourceType::Camera, "/dev/video0"));
    const auto& layers = rig.app->show().layers;
    // The list has /dev/video1 but no /dev/video0, so just the first camera counts as missing.
    rig.app->show().take_device_list(obs::InputRole::Camera, {{"PTZ Webcam", "cam-here"}, {"Other", "/dev/video1"}});
    rig.frame({"File"});
    rig.frame({"🗺 Show Structure…"});
    rig.frame({"🔌 Hardware"});
    rig.frame();
    const auto* chooser = rig.ui.drawn.find("hardware_role_camera_/dev/video0", "combo");
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->value, "⚠ Not here, choose…");
    // The value is a position in the list of devices: 0 picks PTZ Webcam, whose id is cam-here.
    rig.ui.drawn.enter["hardware_role_camera_/dev/video0"] = 0;
    rig.frame();
    EXPECT_TRUE(status_said(*rig.app, "Wide now uses PTZ Webcam.", false));
    EXPECT_EQ(layers[0].shots[0].source_ref, "cam-here");
    EXPECT_EQ(layers[0].shots[2].source_ref, "cam-here");
    EXPECT_EQ(layers[0].shots[2].device_name, "PTZ Webcam");
    EXPECT_EQ(layers[0].shots[1].source_ref, "/dev/video1") << "another camera's shot keeps its device";
    // Choosing the device the shots now hold changes nothing and says nothing more.
    const auto said = rig.app->status().history.size();
    rig.frame();
    // The chooser's id ends in the device its shots hold, so after the change it is found under
    // cam-here and no longer under /dev/video0.
    rig.ui.drawn.enter["hardware_role_camera_cam-here"] = 0;
    rig.frame();
    EXPECT_EQ(rig.app->status().history.size(), said);
}

TEST(ShowStructureWindow, AShowPickedInPreShowIsDrawnFromItsFileOrSaysWhyNot) {
    ContentRig rig;
    test_support::TempDir shows;
    const auto good = shows.path() / "Morning.json";
    const auto demo = files::read(test_support::test_data_dir() + "/fixtures/shows/demo.json");
    ASSERT_TRUE(demo);
    // The fixture is copied under a new name, and the window title is expected to follow it as
    // "Morning".
    ASSERT_TRUE(files::write_private(good, *demo));
    rig.app->show_structure_desk().open_window(good);
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.find("Structure — Morning", "window"));
    EXPECT_TRUE(rig.ui.drawn.has("Host"));
    EXPECT_TRUE(rig.ui.drawn.has("Media"));
    EXPECT_FALSE(rig.ui.drawn.has("Pictures")) << "an empty plain layer is left out";
    EXPECT_TRUE(rig.ui.drawn.has("Set when opened"));
    EXPECT_TRUE(rig.ui.drawn.has("This is the saved show, not what's loaded — open it to see its media and what's live."));
    const auto broken = shows.path() / "Broken.json";
    ASSERT_TRUE(files::write_private(broken, "{ not json"));
    // The window is still open on Morning at this point, so this also checks that moving to
    // another file leaves nothing of the earlier chart behind.
    rig.app->show_structure_desk().open_window(broken);
    rig.frame();
    EXPECT_TRUE(rig.ui.drawn.has("The show file couldn't be opened, so there is nothing to draw from."));
    EXPECT_FALSE(rig.ui.drawn.has("Set when opened")) << "the note instead of the chart";
}
