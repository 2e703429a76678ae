// The box editor drawn frame by frame with a replayed pointer: the selected box on top of the
// boxes below it, a box clicked before it can be dragged, the rows under the picture.
#include "app/ui/box_editor.h"
#include "panel_frames.h"

#include <gtest/gtest.h>

namespace {

using picture_panels_test::shot_box;

struct EditorFrames {
    app::PipPicture picture;
    app::ui::BoxEditorView view;
    app::BoxEditorRequests requests;
    std::vector<app::ShotId> multi;
    picture_panels_test::PanelFrames frames{[this] {
        app::ui::BoxEditorCall call;
        call.available_height = 650;
        call.multi = multi;
        view = app::ui::box_editor(picture, call);
        if (call.requests.toggle) requests.toggle = call.requests.toggle;
        if (call.requests.clear) requests.clear = true;
    }};

    ImVec2 canvas_point(float x, float y) const { return {view.area.x + x * view.area.w, view.area.y + y * view.area.h}; }
    void drag(ImVec2 from, ImVec2 by) { frames.runner.drag(from, by, frames.body, frames.drawn); }
    void click(ImVec2 at) {
        for (bool down : {false, true, false}) {
            frames.runner.pointer(at, down);
            frames.frame();
        }
    }
};

TEST(BoxEditorFrames, APressInsideTheSelectedBoxDragsItNeverTheBoxBelow) {
    EditorFrames e;
    e.picture.items = {shot_box("Below", {0.1f, 0.1f, 0.5f, 0.5f}), shot_box("Top", {0.2f, 0.2f, 0.3f, 0.3f})};
    e.picture.selected = 1;
    e.frames.frame();
    // A plain click inside the selected box, over the other one: nothing is selected anew.
    e.click(e.canvas_point(0.3f, 0.3f));
    EXPECT_EQ(e.picture.selected, 1u);
    EXPECT_FALSE(e.requests.clear);
    // A drag there moves the selected box only.
    e.drag(e.canvas_point(0.3f, 0.3f), ImVec2(0.1f * e.view.area.w, 0));
    EXPECT_NEAR(e.picture.items[1].rect.x, 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(e.picture.items[0].rect.x, 0.1f);
    // Outside it, the box below takes the click.
    e.click(e.canvas_point(0.15f, 0.15f));
    EXPECT_EQ(e.picture.selected, 0u);
    EXPECT_TRUE(e.requests.clear);
}

TEST(BoxEditorFrames, AnotherBoxMustBeClickedBeforeItCanBeDragged) {
    EditorFrames e;
    e.picture.items = {shot_box("A", {0.0f, 0.0f, 0.3f, 0.3f}), shot_box("B", {0.6f, 0.6f, 0.3f, 0.3f})};
    e.frames.frame();
    e.drag(e.canvas_point(0.75f, 0.75f), ImVec2(-40, -40));
    EXPECT_FLOAT_EQ(e.picture.items[1].rect.x, 0.6f);
    EXPECT_FLOAT_EQ(e.picture.items[0].rect.x, 0.0f);
    EXPECT_EQ(e.picture.selected, 0u);
    // With Shift the click asks for the multi-selection instead.
    ImGui::GetIO().KeyShift = true;
    e.click(e.canvas_point(0.75f, 0.75f));
    ImGui::GetIO().KeyShift = false;
    EXPECT_EQ(e.picture.selected, 0u);
    EXPECT_EQ(e.requests.toggle, e.picture.items[1].shot_id);
}

TEST(BoxEditorFrames, TheCornerHandleSizesAndTheRowsFollowThePicture) {
    EditorFrames e;
    e.picture.items = {shot_box("A", {0.2f, 0.2f, 0.4f, 0.4f})};
    e.frames.frame();
    const auto from = app::ui::box_drag_point(e.view, e.picture, "rb");
    ASSERT_TRUE(from);
    e.drag(ImVec2(from->first, from->second), ImVec2(5000, 5000));
    const auto& r = e.picture.items[0].rect;
    EXPECT_NEAR(r.x + r.w, 1.0f, 1e-5f);
    EXPECT_NEAR(r.y + r.h, 1.0f, 1e-5f);
    EXPECT_TRUE(e.frames.drawn.has("Keep frame shape (16:9)"));
    EXPECT_FALSE(e.frames.drawn.has(
        "This source's size is not known yet, so cropping stays off. A camera or capture has to run once before OBS "
        "can report it."));
    // An unknown source size: the note under the rows, and Crop falls back to Place.
    e.picture.items[0].source_size.reset();
    e.picture.mode = app::BoxEditMode::Crop;
    e.frames.frame();
    EXPECT_EQ(e.picture.mode, app::BoxEditMode::Place);
    EXPECT_TRUE(e.frames.drawn.has(
        "This source's size is not known yet, so cropping stays off. A camera or capture has to run once before OBS "
        "can report it."));
    EXPECT_GT(e.picture.controls_height, 20);
}

}  // namespace
