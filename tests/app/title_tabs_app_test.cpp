// The Text, Slides and Style tabs as the App reaches them: a text file used from the Library
// opens the Text tab on the selected title, the Library's ✚ toggles a picture in the slideshow
// being edited, a picture used while the Style tab waits becomes its draft's backing, and a
// scrolling shot's transport steps reach only that shot's page.
#include "app/library/library_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/titles/title_desk.h"
#include "app/show/show_model.h"
#include "app/show_files/show_file_desk.h"
#include "app/ui/title_tabs.h"
#include "fakes.h"
#include "headless.h"
#include "library/library_action.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using namespace app_test;
namespace fs = std::filesystem;

namespace {

std::size_t add_titles_shot(App& app, const char* name, show::SourceType kind, std::string source = "") {
    return app.show().add_shot(0, app::Shot::make(name, kind, std::move(source)));
}

TEST(TitleTabsInTheApp, ATextFileOpensTheTextTabAndTheSlidesAndStyleTabsTakeTheLibrarysPicks) {
    Rig rig(std::nullopt, {}, std::nullopt, [](app::Services& s) { s.show_services.reset(); });
    auto& app = *rig.app;
    using namespace library_table::action;
    test_support::TempDir folder;
    const auto notes = folder.path() / "run-sheet_notes.txt";
    test_support::write_file(notes, "Welcome\nto the show\n");

    const auto title = add_titles_shot(app, "Title 1", show::SourceType::Title, "Old");
    app.show().select_shot(0, title);
    app.library_desk().library_item_actions(Use{notes});
    EXPECT_EQ(app.status().history.back().text,
              "The words of \"run sheet notes\" are in the Text tab. Apply puts them on the shot.");
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Text);
    EXPECT_EQ(app.title_desk().titles_if_made()->text.words, "Welcome\nto the show");
    EXPECT_EQ(app.show().layers[0].shots[title].source_ref, "Old");  // until Apply

    // The Library's ✚ without a slideshow open changes nothing; with one, it adds and takes out.
    const auto slides = add_titles_shot(app, "Slides", show::SourceType::SlideShow);
    app.library_desk().library_item_actions(ToggleSlide{"/p/one.png"});
    EXPECT_FALSE(app.title_desk().titles_if_made()->slides.target);
    app.title_desk().open_slides_editor(0, slides);
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Slides);
    app.library_desk().library_item_actions(ToggleSlide{"/p/one.png"});
    app.library_desk().library_item_actions(ToggleSlide{"/p/two.png"});
    app.library_desk().library_item_actions(ToggleSlide{"/p/one.png"});
    ASSERT_EQ(app.title_desk().titles_if_made()->slides.working.slides.size(), 1u);
    EXPECT_EQ(app.title_desk().titles_if_made()->slides.working.slides[0].path, "/p/two.png");

    // "Choose…" in the Style tab: the next picture used goes into the draft, not the shot.
    const auto band = add_titles_shot(app, "Name", show::SourceType::LowerThird, "/p/band.png");
    app.show().select_shot(0, band);
    app.title_desk().choose_style_picture(0, band);
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Library);
    app.library_desk().library_item_actions(Use{"/p/backing.png"});
    const auto& style = app.title_desk().titles_if_made()->style;
    ASSERT_TRUE(style);
    EXPECT_EQ(style->picture, std::optional<std::string>("/p/backing.png"));
    EXPECT_FALSE(style->awaiting_picture);
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Style);
    EXPECT_EQ(app.show().layers[0].shots[band].source_ref, "/p/band.png");
}

TEST(TitleTabsInTheApp, ATitlesPropertiesHoldTheCompactTextTabWhichAppliesByItselfAndTheSideTabAppliesOnlyOnApply) {
    Headless ui;
    Rig rig;
    rig.connect_now();
    auto& app = *rig.app;
    const auto title = add_titles_shot(app, "Title 1", show::SourceType::Title, "Old");
    app.build().set_build_mode(true);  // a cue's Build
    app.show().select_shot(0, title);
    ui.frame(app);
    ui.frame(app);
    ASSERT_TRUE(ui.drawn.find("text_words", "field")) << "the compact Text tab in the shot's properties";
    EXPECT_TRUE(ui.drawn.has("🗖 Bigger"));
    EXPECT_FALSE(ui.drawn.has("✅ Apply")) << "compact: no Apply";
    ui.drawn.type["text_words"] = "New words";
    ui.frame(app);
    ui.frame(app);
    EXPECT_EQ(app.show().layers[0].shots[title].source_ref, "New words");

    // The side panel's Text tab on the same shot: nothing reaches the shot before Apply.
    app.title_desk().open_in_text_tab(app::TextTarget::shot_at(0, title));
    app.picture_desk().open_side_tab(app::SideTab::Text);
    ui.frame(app);
    ASSERT_TRUE(ui.drawn.has("✅ Apply"));
    ui.drawn.type["text_words"] = "Side words";
    ui.frame(app);
    ui.frame(app);
    EXPECT_EQ(app.show().layers[0].shots[title].source_ref, "New words");
    ui.frame(app, {"✅ Apply##text_apply"});
    EXPECT_EQ(app.show().layers[0].shots[title].source_ref, "Side words");
    EXPECT_FALSE(app.title_desk().titles_if_made()->text.target) << "Apply closes the side tab's copy";
    EXPECT_NE(app.picture_desk().side_tab(), app::SideTab::Text);
}

TEST(TitleTabsInTheApp, TransportStepsReachOnlyTheirOwnShotsPage) {
    Rig rig;
    auto& app = *rig.app;
    const auto one = add_titles_shot(app, "Lyrics", show::SourceType::ScrollText, "la la");
    add_titles_shot(app, "Credits", show::SourceType::ScrollText, "names");
    const auto id = app.show().layers[0].shots[one].id.to_string();
    Headless ui;
    rig.connect_now();
    ui.frame(app);
    rig.staging_obs->calls.clear();
    app.title_desk().scroll_step(app.show().layers[0].shots[one].id, "pause");
    app.title_desk().scroll_step(app.show().layers[0].shots[one].id, "top");
    auto events = [&] {
        std::vector<std::string> out;
        for (const auto& call : rig.staging_obs->calls)
            if (call.starts_with("emit_browser_event")) out.push_back(call);
        return out;
    };
    EXPECT_TRUE(events().empty()) << "the frame sends them, in order";
    ui.frame(app);
    const std::vector<std::string> sent{"emit_browser_event " + id + " pause", "emit_browser_event " + id + " pause",
                                        "emit_browser_event " + id + " top"};
    EXPECT_EQ(events(), sent);
}

}  // namespace

namespace {

// A backing or band with no picture of its own takes the show's lower-third picture: written
// into the show's media folder the first time, the same file after that.
TEST(TitleTabsInTheApp, TheShowsLowerThirdPictureIsWrittenOnceIntoItsMediaFolder) {
    test_support::TempDir root;
    settings::AppSettings settings;
    settings.media_folder = (root.path() / "media").string();
    Rig rig(settings, {}, std::nullopt, [](app::Services& s) { s.show_services.reset(); });
    auto& services = rig.app->show().services();
    const auto picture = services.lower_third_picture_path();
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.filename(), "Guest lower third.png");
    EXPECT_EQ(picture.parent_path(), *rig.app->show_file_desk().show_media_folder());
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(picture.c_str(), &w, &h, &channels)) << picture;
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 216);
    const auto written = fs::last_write_time(picture);
    EXPECT_EQ(services.lower_third_picture_path(), picture);
    EXPECT_EQ(fs::last_write_time(picture), written) << "an existing picture is kept";

}

}  // namespace
