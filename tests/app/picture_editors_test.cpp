// The selected shot's side panel in the real App frame: its Properties with the first tab for
// its kind, and the PiP tab opened from "📐 Place it…", which writes the box back on Apply All
// and returns to Properties.
#include "app/show/show_model.h"
#include "fakes.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace app_test;

TEST(PictureEditors, TheSelectedShotsPropertiesAndItsPipTab) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.has("⚙ Properties")) << "no panel without a selected shot";

    auto& show = rig.app->show();
    auto shot = app::Shot::make("Clip", show::SourceType::Video, "/media/clip.mp4");
    shot.placement = show::Placement::Custom{0.1f, 0.1f, 0.4f, 0.4f};
    show.add_shot(0, shot);
    show.select_shot(0, 0);
    ui.frame(*rig.app);
    const auto* look = ui.drawn.find("📐 Look", "button");
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->selected) << "a video opens on Look";
    EXPECT_TRUE(ui.drawn.has("Still creating in OBS…"));

    ui.frame(*rig.app, {"📐 Place it…"});
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.has("✅ Apply All"));
    const auto labels = ui.drawn.labels("checkbox");
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::string& l) { return l.starts_with("Keep frame shape"); }));
    ui.frame(*rig.app, {"✅ Apply All"});
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.has("✅ Apply All"));
    EXPECT_TRUE(ui.drawn.has("📐 Look")) << "back on Properties";
    const auto& placed = std::get<show::Placement::Custom>(show.layers.at(0).shots.at(0).placement.value);
    EXPECT_FLOAT_EQ(placed.x_pct, 0.1f);
    EXPECT_FLOAT_EQ(placed.w_pct, 0.4f);
}
