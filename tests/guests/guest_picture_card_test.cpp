// The guest picture card: a still fitted into the 384 × 216 box whatever its shape (never cropped
// or stretched), and without a still only the state in the box, the title always under it.
#include "app/guests/guest_picture_card.h"
#include "app/harness/panel_runner.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

TEST(GuestPictureCard, APictureIsFittedIntoTheBox) {
    const struct {
        std::uint32_t w, h;
        float shown_w, shown_h;
    } cases[] = {{1920, 1080, 384, 216}, {1080, 1920, 121.5f, 216}, {640, 480, 288, 216}, {3840, 1080, 384, 108},
                 {0, 1080, 0, 216}};
    for (const auto& c : cases) {
        const ImVec2 size = app::guest_card_picture_size(c.w, c.h);
        EXPECT_NEAR(size.x, c.shown_w, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(size.y, c.shown_h, 1e-3) << c.w << "x" << c.h;
    }
}

TEST(GuestPictureCard, WithoutAPictureTheStateStandsInTheBoxAndTheTitleFollows) {
    app_test::Headless shared;
    PanelRunner runner(500, 400, std::nullopt, false);
    app::ui::Recorder drawn;
    ImVec2 box_min, after;
    app::GuestPictureCard card{std::nullopt, {0, 0}, {1, 1}, "Connecting…", "Ana · Connecting…", std::nullopt};
    runner.frame(
        [&] {
            box_min = ImGui::GetCursorScreenPos();
            app::guest_picture_card(card);
            after = ImGui::GetCursorScreenPos();
        },
        drawn);
    EXPECT_EQ(drawn.labels("text"), (std::vector<std::string>{"Connecting…", "Ana · Connecting…"}));
    EXPECT_GE(after.y - box_min.y, 216) << "the box keeps its height";
    card.hint = "Click to put Ana on the stage";
    runner.frame([&] { app::guest_picture_card(card); }, drawn);
    EXPECT_EQ(drawn.labels("text").back(), "Click to put Ana on the stage");
}
