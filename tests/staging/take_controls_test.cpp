/*
 * Checks the TAKE button and its prompt for unfilled boxes by drawing them with ImGui, without a
 * window. Each frame draws the controls into a recorder, which presses widgets by label and keeps
 * what was drawn; the tests then read that record and the desk's take state. SetUp stages two
 * shots whose boxes still want a camera and a guest, so the first press has something to ask
 * about.
 */
#include "app/staging/take_controls.h"
#include "app/ui/take_button.h"
#include "app/show/edited_copies.h"
#include "app/ui/widgets.h"
#include "fixture.h"
#include "ui/fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using namespace staging_test;

class TakeControlsTest : public StagingFixture {
protected:
    app::ui::Recorder drawn;

    void SetUp() override {
        // One ImGui context serves all tests of the process, so it is made once. NewFrame needs a
        // display size and a built font atlas; asking for the pixels builds it, and they are
        // otherwise unused.
        static bool made = [] {
            ImGui::CreateContext();
            auto& io = ImGui::GetIO();
            io.IniFilename = nullptr;
            io.DisplaySize = ImVec2(1200, 800);
            fonts::install_font_definitions();
            unsigned char* pixels = nullptr;
            int w = 0, h = 0;
            io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
            return true;
        }();
        (void)made;
        plain_rows(2);
        app::edit_shot_copy(model, add(0, "Camera 1").id, [&](app::Shot& edited) {
            edited.box_wants = show::SourceType::Camera;
        });
        app::edit_shot_copy(model, add(1, "Guest 1").id, [&](app::Shot& edited) {
            edited.box_wants = show::SourceType::BrowserSource;
        });
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
        });
        app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Guest{1}};
        });
        // Pinning the group makes its two rows count for the prompt.
        model.pin_group(add_group("Two", 0, {{show::LayoutPart::Host{}, 0}, {show::LayoutPart::Guest{1}, 1}}).id);
        desk.stage_shot(0, 0);
        desk.stage_shot(1, 0);
    }
    void frame(std::set<std::string> press = {}) {
        drawn = {};
        drawn.press = std::move(press);
        app::ui::set_recorder(&drawn);
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        // The prompt is drawn before the button, so a press on TAKE shows its prompt one frame
        // later; the test draws again before looking for it.
        app::draw_unfilled_prompt(desk);
        app::draw_take_button(desk);
        ImGui::Render();
        app::ui::set_recorder(nullptr);
    }
};

TEST_F(TakeControlsTest, TheButtonOpensThePromptAndItsButtonTakesWithoutThem) {
    frame({"⏺ TAKE"});
    ASSERT_TRUE(desk.take_state().pending_unfilled);
    frame();
    EXPECT_TRUE(drawn.has("⚠ Camera 1: no camera chosen"));
    EXPECT_EQ(drawn.find("⚠ Camera 1: no camera chosen")->hover, "Choose it in its Properties (Camera) or Feeds");
    EXPECT_TRUE(drawn.has("⚠ Guest 1: no guest in it"));
    EXPECT_EQ(desk.take_state().take_count, 0u);

    frame({"⏺ TAKE without them"});
    EXPECT_FALSE(desk.take_state().pending_unfilled);
    EXPECT_EQ(desk.take_state().take_count, 1u);
    frame();
    EXPECT_FALSE(drawn.has("⚠ Camera 1: no camera chosen"));
}

TEST_F(TakeControlsTest, CancelClosesThePromptAndNothingGoesOnAir) {
    frame({"⏺ TAKE"});
    frame({"Cancel"});
    EXPECT_FALSE(desk.take_state().pending_unfilled);
    EXPECT_EQ(desk.take_state().take_count, 0u);
}

}  // namespace
