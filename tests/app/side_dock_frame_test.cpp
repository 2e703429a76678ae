// The side dock in the App's frame: Show's narrow dock shows one pane at a time, Build's wide one
// the cue Build panel and the library side by side with the divider; Show's widens for the
// channel strips while its Audio tab shows them. Show's strip is compact: Feeds, Guests and the
// mixer, unless a tour runs on its own screens.
#include "app/onboarding/onboarding_desk.h"
#include "app/show/show_model.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/titles/title_desk.h"
#include "app/ui/title_tabs.h"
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
    EXPECT_TRUE(ui.drawn.has("[🎥 Feeds]")) << "Show opens on Feeds";
    ASSERT_TRUE(rig.app->picture_desk().side_dock().library_rect) << "the library pane's place is kept while it shows";

    // A selected shot in Show's narrow dock: its properties take the one pane.
    auto& show = rig.app->show();
    show.add_shot(0, app::Shot::make("Clip", show::SourceType::Video, "/media/clip.mp4"));
    show.select_shot(0, 0);
    ui.frame(*rig.app);
    EXPECT_EQ(panes(ui.drawn), (std::vector<std::string>{"properties"}));
    EXPECT_TRUE(ui.drawn.has("[⚙ Properties]"));
    EXPECT_TRUE(ui.drawn.has("🎥 Feeds")) << "the side tabs stay in the compact dock's row";
    EXPECT_FALSE(rig.app->picture_desk().side_dock().library_rect);
    EXPECT_EQ(ui.drawn.find("dock divider"), nullptr);
    EXPECT_EQ(ui.drawn.find("side column edge"), nullptr) << "Show's side panel is no side column to drag";
    ui.frame(*rig.app, {"🎥 Feeds"});
    ui.frame(*rig.app);
    EXPECT_EQ(panes(ui.drawn), (std::vector<std::string>{"library"}));

    // Build's margin is wide enough for both panes and the divider between them; Feeds comes
    // along from Show, and the Library is a click away.
    ui.frame(*rig.app, {"Build"});
    ui.frame(*rig.app, {"📚 Library"});
    ui.frame(*rig.app);
    ASSERT_EQ(rig.app->mode(), app::AppMode::Build);
    EXPECT_EQ(panes(ui.drawn), (std::vector<std::string>{"properties", "library"}));
    EXPECT_NE(ui.drawn.find("dock divider", "divider"), nullptr);
    EXPECT_NE(ui.drawn.find("side column edge", "divider"), nullptr) << "the side column's width is the operator's";
    EXPECT_TRUE(ui.drawn.has("[📚 Library]"));
    EXPECT_TRUE(ui.drawn.has("[⚙ Properties]"));
    EXPECT_TRUE(rig.app->picture_desk().side_dock().library_rect);

    // Build's Feeds tab is the table view, still asking OBS for its lists.
    rig.app->picture_desk().show_side_tab(app::SideTab::Feeds);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("🔄 Refresh"));
    EXPECT_TRUE(ui.drawn.has("Asking OBS…"));
}

namespace {

// Whether the strip offers a tab, selected or not.
bool offers(const app::ui::Recorder& drawn, const std::string& tab) {
    return drawn.has(tab) || drawn.has("[" + tab + "]");
}

}  // namespace

TEST(SideDockFrame, TheStripFollowsTheModeAndTheBuildButtonOpensTheCueInPreview) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    rig.app->build().set_build_mode(false);
    ui.frame(*rig.app);
    // Show's compact strip: what a running show needs, and no Build button outside the live stage.
    for (const char* tab : {"🎥 Feeds", "📹 Guests", "🔊 Audio"}) EXPECT_TRUE(offers(ui.drawn, tab)) << tab;
    EXPECT_FALSE(offers(ui.drawn, "📚 Library")) << "Show's compact strip has no Library";
    EXPECT_EQ(ui.drawn.find("🔨 Build", "button"), nullptr);

    // A tour on its own screens has the whole strip in Show, the Build button among it.
    rig.app->onboarding_desk().start_tour({show::Step{.id = "library", .area = "library"}});
    ui.frame(*rig.app);
    for (const char* tab : {"📚 Library", "🎥 Feeds", "📹 Guests"}) EXPECT_TRUE(offers(ui.drawn, tab)) << tab;
    const auto* build = ui.drawn.find("🔨 Build", "button");
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->hover, "The cue in Preview, to build: its picture and its audio");
    ui.frame(*rig.app, {"🔨 Build"});
    ui.frame(*rig.app);
    EXPECT_EQ(rig.app->picture_desk().side_tab(), app::SideTab::Build);
    EXPECT_NE(ui.drawn.find("[🔨 Build]", "button"), nullptr) << "filled while its tab shows";
    rig.app->onboarding_desk().leave_tour();

    // Build has no Build button and no Guests tab; its Build tab says where the rows went.
    rig.app->build().set_build_mode(true);
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_EQ(ui.drawn.find("🔨 Build", "button"), nullptr);
    EXPECT_FALSE(ui.drawn.has("📹 Guests"));
    EXPECT_TRUE(ui.drawn.has("Build is above, in Program's place. ▶ Show puts TAKE and Program back."));
    rig.app->picture_desk().show_side_tab(app::SideTab::Guests);
    ui.frame(*rig.app);
    EXPECT_EQ(rig.app->picture_desk().side_tab(), app::SideTab::Library) << "Build has no Guests tab";
}

TEST(SideDockFrame, ShowSidePanelWidensForTheChannelStripsWhileItsAudioTabShowsThem) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    // An audio row of six songs, each its own input: six channels in the show's sound list.
    app::Layer songs;
    songs.name = "Songs";
    songs.audio = true;
    for (int i = 0; i < 6; ++i) {
        auto song = app::Shot::make("Song " + std::to_string(i), show::SourceType::Audio, "/media/song.wav");
        song.input_name = "song input " + std::to_string(i);
        songs.shots.push_back(song);
    }
    rig.app->show().set_layers({songs});
    const auto pane_width = [&] {
        ui.frame(*rig.app);
        const auto& rect = rig.app->picture_desk().side_dock().library_rect;
        return rect ? (*rect)[2] - (*rect)[0] : 0.0f;
    };
    // The 520-point strip column, its frame and the dock's 8-point insets off.
    EXPECT_FLOAT_EQ(pane_width(), 520 - 16);
    rig.app->picture_desk().show_side_tab(app::SideTab::Audio);
    // Six strips of 88 with their gaps, the bus cards and the margins: 788.
    EXPECT_FLOAT_EQ(pane_width(), 788 - 16);
    rig.app->picture_desk().show_side_tab(app::SideTab::Library);
    EXPECT_FLOAT_EQ(pane_width(), 520 - 16);
}

TEST(SideDockFrame, ShowKeepsToItsCompactStripEveryFrame) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    auto& app = *rig.app;
    app.show().add_shot(0, app::Shot::make("Title 1", show::SourceType::Title, "Words"));
    app.title_desk().open_in_text_tab(app::TextTarget::shot_at(0, 0));
    const auto shown_after = [&](app::AppMode mode, app::SideTab tab) {
        app.build().set_build_mode(mode == app::AppMode::Build);
        ui.frame(app);
        app.picture_desk().open_side_tab(tab);
        ui.frame(app);
        return app.picture_desk().side_tab();
    };
    using T = app::SideTab;
    // Whether Show comes from Build with the tab or the tab is opened in Show, the compact strip
    // holds: Feeds, Guests and the mixer stay, anything else gives way to Feeds. A title's words
    // opened in Show stay in their Text tab; brought along from Build they give way too.
    struct Case {
        T tab;
        T opened_in_show;
        T from_build;
    };
    const std::vector<Case> cases{
        {T::Library, T::Feeds, T::Feeds}, {T::Text, T::Text, T::Feeds},    {T::Build, T::Feeds, T::Feeds},
        {T::Trim, T::Feeds, T::Feeds},    {T::Feeds, T::Feeds, T::Feeds},  {T::Guests, T::Guests, T::Guests},
        {T::Audio, T::Audio, T::Audio},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown_after(app::AppMode::Show, c.tab), c.opened_in_show) << "opened in Show: " << static_cast<int>(c.tab);
        if (c.tab == T::Guests) continue;  // Build has no Guests tab to come back with
        shown_after(app::AppMode::Build, c.tab);
        app.build().set_build_mode(false);
        ui.frame(app);
        EXPECT_EQ(app.picture_desk().side_tab(), c.from_build) << "from Build: " << static_cast<int>(c.tab);
    }
    EXPECT_FALSE(ui.drawn.has("📚 Library") || ui.drawn.has("[📚 Library]")) << "no Library in Show's strip";

    // A tour on its own screens keeps the Library and the Text tab in Show.
    app.onboarding_desk().start_tour({show::Step{.id = "library", .area = "library"}});
    EXPECT_EQ(shown_after(app::AppMode::Show, T::Library), T::Library);
    EXPECT_EQ(shown_after(app::AppMode::Show, T::Text), T::Text);
    EXPECT_TRUE(ui.drawn.has("✅ Apply")) << "the Text tab's body is drawn in Show under the tour";
}
