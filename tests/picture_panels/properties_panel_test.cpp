// Shot Properties: the first tab for a shot, which tabs apply, their hover texts and widths,
// and the notice for a shot several layout groups share.
#include "app/ui/properties_panel.h"
#include "panel_frames.h"

#include <gtest/gtest.h>

namespace {

using app::PropertiesTab;
using show::SourceType;

app::Shot shot_of(SourceType kind, std::string source = "") { return app::Shot::make("Shot", kind, std::move(source)); }

TEST(PropertiesTabs, EachShotOpensItsFirstTabAndTheSameShotKeepsTheOperatorsTab) {
    app::PropertiesChoice choice;
    const auto video = shot_of(SourceType::Video, "/a.mp4");
    const auto audio = shot_of(SourceType::Audio, "/a.wav");
    const auto camera = shot_of(SourceType::Camera, "cam");
    app::choose_first_tab(choice, video.id, video.source_type);
    EXPECT_EQ(choice.tab, PropertiesTab::Look);
    choice.tab = PropertiesTab::Audio;  // the operator's choice
    app::choose_first_tab(choice, video.id, video.source_type);
    EXPECT_EQ(choice.tab, PropertiesTab::Audio);
    app::choose_first_tab(choice, audio.id, audio.source_type);
    EXPECT_EQ(choice.tab, PropertiesTab::Audio);
    app::choose_first_tab(choice, camera.id, camera.source_type);
    EXPECT_EQ(choice.tab, PropertiesTab::Source);
    app::choose_first_tab(choice, video.id, video.source_type);
    EXPECT_EQ(choice.tab, PropertiesTab::Look);
    // The same shot changed to another kind opens that kind's first tab.
    app::choose_first_tab(choice, video.id, SourceType::Audio);
    EXPECT_EQ(choice.tab, PropertiesTab::Audio);
}

TEST(PropertiesTabs, WhichTabsApply) {
    struct Case {
        app::Shot shot;
        std::array<bool, 5> applies;  // Source, Look, Play, Audio, Output
    };
    auto lower_third = shot_of(SourceType::LowerThird);
    lower_third.lower_third_text = "   ";
    auto worded = lower_third;
    worded.lower_third_text = " Ann ";
    auto solid = shot_of(SourceType::Image);
    solid.image_mode = show::ImageMode::SolidColor;  // a colour is its content: no file
    const Case cases[] = {
        {shot_of(SourceType::Video), {true, false, false, false, false}},
        {shot_of(SourceType::Video, "/a.mp4"), {true, true, true, true, false}},
        {lower_third, {true, false, false, false, false}},
        {worded, {true, true, true, false, false}},
        {solid, {true, true, true, false, false}},
        {shot_of(SourceType::Image), {true, false, false, false, false}},
        {shot_of(SourceType::ScreenCapture), {true, true, false, false, false}},
        {shot_of(SourceType::Audio, "/a.wav"), {true, false, true, true, false}},
        {shot_of(SourceType::BrowserSource, "https://x"), {true, true, false, true, false}},
    };
    for (const auto& c : cases)
        for (std::size_t t = 0; t < 5; ++t)
            EXPECT_EQ(app::tab_applies(app::properties_tabs[t], c.shot), c.applies[t])
                << app::source_type_label(c.shot.source_type) << " tab " << t;
    EXPECT_EQ(app::tab_hover(PropertiesTab::Output, shot_of(SourceType::Camera, "cam")),
              "Set output options — nothing here for a Camera");
    EXPECT_FLOAT_EQ(app::tab_width(420, 8), 77.6f);
}

// Where every label fits the equal width the tabs share the row equally; a label too wide for it
// gets its own width, the rest shared; where the labels are wider than the row, they wrap, each
// line filled, and no tab is narrower than its label.
TEST(PropertiesPanelRules, TabsAreAsWideAsTheirLabelsAndWrapWhereTheRowIsTooNarrow) {
    struct Case {
        float available;
        std::array<float, 5> needed;
        std::array<float, 5> widths;
        std::array<bool, 5> new_lines;
    };
    const Case cases[] = {
        {420, {70, 60, 60, 70, 75}, {77.6f, 77.6f, 77.6f, 77.6f, 77.6f}, {}},
        {396, {80, 66, 62, 74, 82}, {80, 66, 62, 74, 82}, {}},
        {406, {80, 66, 62, 74, 82}, {82, 68, 64, 76, 84}, {}},
        {300, {80, 66, 62, 74, 82}, {105.33f, 91.33f, 87.33f, 142, 150}, {false, false, false, true, false}},
        {60, {80, 66, 62, 74, 82}, {80, 66, 62, 74, 82}, {false, true, true, true, true}},
    };
    for (const auto& c : cases) {
        const auto places = app::tab_places(c.available, 8, c.needed);
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_NEAR(places[i].width, c.widths[i], 0.01f) << "room " << c.available << ", tab " << i;
            EXPECT_EQ(places[i].new_line, c.new_lines[i]) << "room " << c.available << ", tab " << i;
        }
    }
}

TEST(PropertiesPanelFrames, ANewVideoWithoutAFileOpensLookDisabledWithItsContentUnderIt) {
    app::PropertiesChoice choice;
    auto shot = shot_of(SourceType::Video);
    app::ui::PropertiesFacts facts;
    app::ui::PropertiesRequests requests;
    bool look_drawn = false;
    app::ui::PropertiesBodies bodies;
    bodies.look = [&](app::Shot&) { look_drawn = true; };
    picture_panels_test::PanelFrames frames([&] {
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 4));
        ImGui::BeginChild("##props", ImVec2(420, 600), false);
        app::ui::shot_properties_panel(choice, shot, facts, requests, bodies);
        ImGui::EndChild();
        ImGui::PopStyleVar();
    });
    frames.frame();
    const auto& look = frames.item("📐 Look");
    EXPECT_FALSE(look.enabled);
    EXPECT_TRUE(look.selected);
    EXPECT_EQ(look.hover, "Adjust and crop content — nothing here for a Video");
    EXPECT_EQ(look.value, "77.6");
    EXPECT_TRUE(look_drawn);
    // The shot is not in OBS yet: the note above the tab's content.
    EXPECT_TRUE(frames.drawn.has("Still creating in OBS…"));
    // A click on a tab that does not apply does nothing; Source always applies.
    frames.frame({"🔊 Audio"});
    EXPECT_EQ(choice.tab, PropertiesTab::Look);
    frames.frame({"📂 Source"});
    EXPECT_EQ(choice.tab, PropertiesTab::Source);
}

// The note's line stays, blank, once OBS has made the shot: the tab's rows keep their places until
// the operator shows another tab or shot.
TEST(PropertiesPanelFrames, TheRowsStayPutWhenTheShotIsMadeInObs) {
    for (const auto tab : {PropertiesTab::Look, PropertiesTab::Source}) {
        app::PropertiesChoice choice;
        auto shot = shot_of(SourceType::Image, "/card.png");
        app::ui::PropertiesFacts facts;
        app::ui::PropertiesRequests requests;
        app::ui::PropertiesBodies bodies;
        bodies.look = [&](app::Shot&) { app::ui::button("Look row"); };
        bodies.source = [&](app::Shot&) { app::ui::button("Source row"); };
        picture_panels_test::PanelFrames frames([&] {
            ImGui::BeginChild("##props", ImVec2(420, 600), false);
            app::ui::shot_properties_panel(choice, shot, facts, requests, bodies);
            app::ui::button("Under the panel");
            ImGui::EndChild();
        });
        const std::string row = tab == PropertiesTab::Look ? "Look row" : "Under the panel";
        const std::string other = tab == PropertiesTab::Look ? "📂 Source" : "📐 Look";
        frames.frame();
        if (choice.tab != tab) frames.frame({tab == PropertiesTab::Look ? "📐 Look" : "📂 Source"});
        frames.frame();
        ASSERT_TRUE(frames.drawn.has("Still creating in OBS…"));
        const float creating = frames.item(row).box.min_y;
        shot.item_a = 7;
        for (int i = 0; i < 3; ++i) frames.frame();
        EXPECT_FALSE(frames.drawn.has("Still creating in OBS…"));
        EXPECT_EQ(frames.item(row).box.min_y, creating) << row << " moved once the shot was made";
        // Another tab and back: the shot is made, so no blank line.
        frames.frame({other});
        frames.frame({tab == PropertiesTab::Look ? "📐 Look" : "📂 Source"});
        frames.frame();
        EXPECT_LT(frames.item(row).box.min_y, creating) << row;
    }
}

TEST(PropertiesPanelFrames, AShotHeldByThreeGroupsSaysSoAndOffersItsOwnCopyToThePinnedOne) {
    app::PropertiesChoice choice;
    auto shot = shot_of(SourceType::Camera, "cam");
    shot.item_a = 7;
    app::ui::PropertiesFacts facts;
    facts.sharing_groups = {"Interview", "Wide", "Solo"};
    app::ui::PropertiesRequests requests;
    picture_panels_test::PanelFrames frames([&] { app::ui::shot_properties_panel(choice, shot, facts, requests); });
    frames.frame();
    const auto& notice = frames.item("🔗 Shared by 3 groups");
    EXPECT_EQ(notice.hover, "Interview, Wide, Solo: a change here changes all of them.");
    EXPECT_FALSE(frames.drawn.has("Own copy"));
    EXPECT_FALSE(frames.drawn.has("Still creating in OBS…"));
    facts.pinned_group_holds_it = true;
    frames.frame({"Own copy"});
    EXPECT_TRUE(requests.own_copy);
    facts.sharing_groups = {"Interview"};
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("🔗 Shared by 1 groups"));
}

}  // namespace
