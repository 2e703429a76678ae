// The side dock in the App's frame: Show's narrow dock shows one pane at a time, Build's wide one
// the cue Build panel and the library side by side with the divider; tabs this build lacks say so.
#include "app/show/show_model.h"
#include "fakes.h"
#include "headless.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

std::vector<std::string> panes(const app::ui::Recorder& drawn) { return drawn.labels("pane"); }

}  // namespace

TEST(SideDockFrame, ShowHoldsOnePaneAndBuildTheCuePanelBesideTheLibrary) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    EXPECT_EQ(panes(ui.drawn), (std::vector<std::string>{"library"}));
    EXPECT_TRUE(ui.drawn.has("[📚 Library]"));
    ASSERT_TRUE(rig.app->side_dock().library_rect) << "the library's place is kept while it shows";

    // A selected shot in Show's narrow dock: its properties take the one pane.
    auto& show = rig.app->show();
    show.layers.at(0).shots.push_back(app::Shot::make("Clip", show::SourceType::Video, "/media/clip.mp4"));
    show.selection = app::BuildSelection::of_shot(0, 0);
    ui.frame(*rig.app);
    EXPECT_EQ(panes(ui.drawn), (std::vector<std::string>{"properties"}));
    EXPECT_TRUE(ui.drawn.has("[⚙ Properties]"));
    EXPECT_TRUE(ui.drawn.has("📚 Library")) << "the library's tab stays in the compact dock's row";
    EXPECT_FALSE(rig.app->side_dock().library_rect);
    EXPECT_EQ(ui.drawn.find("dock divider"), nullptr);
    ui.frame(*rig.app, {"📚 Library"});
    ui.frame(*rig.app);
    EXPECT_EQ(panes(ui.drawn), (std::vector<std::string>{"library"}));

    // Build's margin is wide enough for both panes and the divider between them.
    ui.frame(*rig.app, {"Build"});
    ui.frame(*rig.app);
    ASSERT_EQ(rig.app->mode(), app::AppMode::Build);
    EXPECT_EQ(panes(ui.drawn), (std::vector<std::string>{"properties", "library"}));
    EXPECT_NE(ui.drawn.find("dock divider", "divider"), nullptr);
    EXPECT_TRUE(ui.drawn.has("[📚 Library]"));
    EXPECT_TRUE(ui.drawn.has("[⚙ Properties]"));
    EXPECT_TRUE(rig.app->side_dock().library_rect);

    // The feeds tab has no body in this build: its pane says so.
    rig.app->show_side_tab(app::SideTab::Feeds);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("📡 Feeds is not available in this build yet"));
}
