// The words of a title and the pictures of a slide show, given on the operator's road in the real
// App's frames on Debian's OBS: a layout's box made a Title, its words typed with the pointer and
// the keys into its Properties, the shot made with them in OBS's text input; a box made a Slide
// show, its pictures ticked or picked in the Library, the shot made of four, changing slides in
// OBS while it runs in Preview.
#include "app/onboarding/onboarding_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/library/library_desk.h"
#include "app/titles/title_desk.h"
#include "app/library/media_library.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/ui/title_tabs.h"
#include "app_on_obs.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <imgui.h>

namespace {

using namespace app_obs_test;
namespace fs = std::filesystem;
using K = show::SourceType;

// Korvane in Build on a show whose Library holds four pictures.
class BuildRoad : public AppOnObs {
protected:
    test_support::TempDir media;

    void SetUp() override {
        const fs::path folder = media.path() / "Untitled";
        fs::create_directories(folder);
        for (const char* name : {"slide-a", "slide-b", "slide-c", "slide-d"})
            library_test::make_picture(folder / (std::string(name) + ".png"), 320, 180);
        settings::AppSettings settings;
        settings.media_folder = media.path().string();
        settings.local_network_asked = true;  // no Preflight window over the road
        settings_file.save(settings);
        AppOnObs::SetUp();
        if (HasFatalFailure()) return;
        app->main_windows_desk().close_start_screen();
        app->build().set_build_mode(true);
        ASSERT_TRUE(frames_until([&] { return ui.drawn.has("Full screen"); })) << "the cue's picture chooser";
    }
    // The cue's picture made of one full-screen box, and that box made of `kind`: PICTURE ›
    // "Full screen", then the box's own list.
    void box_of(const std::string& kind) {
        frame({"Full screen"});
        ASSERT_TRUE(frames_until([&] { return ui.drawn.has("In Main:"); })) << "the box's list opens by itself";
        frame({kind});
        ASSERT_TRUE(frames_until([&] { return show().shot_draft().has_value(); })) << kind << " is drafted in the box";
        frame();
    }
    // A click of the pointer at the middle of a place the App noted.
    void click(const std::string& anchor) {
        const auto* rect = app->onboarding_desk().tour().anchors.find(anchor);
        ASSERT_NE(rect, nullptr) << anchor;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2((rect->x0 + rect->x1) / 2, (rect->y0 + rect->y1) / 2);
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
    // The selected shot of that kind, once OBS has made it.
    const app::Shot* made_shot(show::SourceType kind) {
        const auto& sel = show().selection();
        if (show().shot_draft() || !sel.is_shot() || sel.row >= show().layers.size() ||
            sel.shot >= show().layers[sel.row].shots.size())
            return nullptr;
        const auto& shot = show().layers[sel.row].shots[sel.shot];
        return shot.item_a && shot.source_type == kind ? &shot : nullptr;
    }
    static std::vector<std::string> slide_names(const show::SlideShow& slides) {
        std::vector<std::string> names;
        for (const auto& slide : slides.slides) names.push_back(fs::path(slide.path).stem().string());
        return names;
    }
    void library_lists(const std::string& name) {
        ASSERT_TRUE(frames_until([&] { return ui.drawn.find(name, "row") != nullptr; })) << "the Library lists " << name;
    }
    void nothing_picked() {
        show().clear_selection();
        (void)app->library_desk().focus_library_file(std::nullopt);
        frame();
        frame();
    }
};

TEST_F(BuildRoad, ATitlesWordsAreTypedInItsPropertiesAndReachOBSsTextInput) {
    box_of("Title");
    EXPECT_TRUE(ui.drawn.has("Text:")) << "its words' preview";
    ASSERT_TRUE(ui.drawn.find("🅰 Edit text…", "button"));
    frame({"🅰 Edit text…"});
    frame();
    ASSERT_TRUE(ui.drawn.find("text_words", "field")) << "the words box, in the box's Properties";
    EXPECT_FALSE(ui.drawn.has("🅰 Edit text…")) << "the words box takes the preview's place";
    EXPECT_TRUE(app->onboarding_desk().tour().anchors.find("edit_text")) << "the strip the words editor took";

    // Typed with the pointer and the keys: the draft takes each key and waits for the whole words.
    click("text_words");
    for (const char c : std::string("Opening night")) {
        ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
        frame();
        ASSERT_TRUE(show().shot_draft()) << "made while its words were typed, at '" << c << "'";
    }
    EXPECT_EQ(show().shot_draft()->shot.source_ref, "Opening night");
    ASSERT_TRUE(ui.drawn.find("✅ Create Shot", "button")->enabled);

    click("create_shot");
    EXPECT_FALSE(show().shot_draft());
    ASSERT_TRUE(frames_until([&] { return made_shot(K::Title) != nullptr; })) << "OBS made the title";
    const auto input = made_shot(K::Title)->input_name;
    EXPECT_EQ(made_shot(K::Title)->source_ref, "Opening night");
    EXPECT_FALSE(made_shot(K::Title)->box_label) << "the title takes the box's place";
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", input}})["inputKind"], "text_ft2_source_v2");
    EXPECT_EQ(settings_of(input)["text"], "Opening night");

    // The placed title's words are typed in the same place, and reach its OBS input.
    frame();
    ASSERT_TRUE(ui.drawn.find("text_words", "field"));
    EXPECT_FALSE(ui.drawn.has("🅰 Edit text…")) << "in a cue's Build the words are typed here";
    ui.drawn.type["text_words"] = "Opening night, live";
    EXPECT_TRUE(frames_until([&] { return settings_of(input)["text"] == "Opening night, live"; }))
        << settings_of(input).dump();
}

TEST_F(BuildRoad, InShowATitlesEditTextOpensTheStripsTextTab) {
    box_of("Title");
    frame({"🅰 Edit text…"});
    frame();
    ui.drawn.type["text_words"] = "Welcome";
    ASSERT_TRUE(frames_until([&] { return made_shot(K::Title) != nullptr; })) << "made once its words are in";
    const auto sel = show().selection();
    const auto input = made_shot(K::Title)->input_name;
    app->build().set_build_mode(false);
    frame();
    show().restore_selection(sel);
    frame({"⚙ Properties"});
    frame();
    EXPECT_TRUE(ui.drawn.has("Welcome")) << "its words' preview";
    EXPECT_FALSE(ui.drawn.find("text_words", "field")) << "outside a cue's Build the Text tab types them";
    frame({"🅰 Edit text…"});
    frame();
    EXPECT_TRUE(ui.drawn.has("[🅰 Text]")) << "the strip offers the Text tab, shown";
    ui.drawn.type["text_words"] = "Welcome back";
    frame();
    frame({"✅ Apply"});
    EXPECT_TRUE(frames_until([&] { return settings_of(input)["text"] == "Welcome back"; })) << settings_of(input).dump();
    EXPECT_EQ(show().layers[sel.row].shots[sel.shot].source_ref, "Welcome back");
}

TEST_F(BuildRoad, TickedPicturesBecomeTheSlidesOfASlideShowThatRunsInOBS) {
    box_of("Slide show");
    library_lists("slide-d");
    EXPECT_TRUE(ui.drawn.has("No slides yet — open Edit slides and add some from the Library."));
    EXPECT_FALSE(ui.drawn.find("✅ Create Shot", "button")->enabled);
    for (const char* name : {"slide-a", "slide-b", "slide-c", "slide-d"}) frame({std::string("tick:") + name});
    frame();
    ASSERT_TRUE(ui.drawn.has("✚ Add 4 ticked to the slideshow"));
    EXPECT_TRUE(ui.drawn.has("🗑 Delete Selected (4)"));
    frame({"✚ Add 4 ticked to the slideshow"});
    frame();
    EXPECT_EQ(slide_names(show().shot_draft()->shot.slideshow),
              (std::vector<std::string>{"slide-a", "slide-b", "slide-c", "slide-d"}));
    EXPECT_TRUE(ui.drawn.has("4 slides, 20s a pass, looping"));
    EXPECT_TRUE(ui.drawn.has("🗑 Delete Selected (0)")) << "the ticks went into the slide show";

    // A picture picked in the Library says where it is, and goes out and back in at the end.
    frame({"click:slide-b"});
    frame();
    ASSERT_TRUE(ui.drawn.has("✔ Slide 2: take it out"));
    EXPECT_FALSE(ui.drawn.find("Replace Slides", "button")) << "a slide show's pictures are its slides";
    frame({"✔ Slide 2: take it out"});
    frame();
    EXPECT_EQ(slide_names(show().shot_draft()->shot.slideshow), (std::vector<std::string>{"slide-a", "slide-c", "slide-d"}));
    ASSERT_TRUE(ui.drawn.has("✚ Add to slideshow"));
    frame({"✚ Add to slideshow"});
    frame();
    const std::vector<std::string> four{"slide-a", "slide-c", "slide-d", "slide-b"};
    EXPECT_EQ(slide_names(show().shot_draft()->shot.slideshow), four);

    nothing_picked();
    ASSERT_TRUE(ui.drawn.find("✅ Create Shot", "button")->enabled);
    frame({"✅ Create Shot"});
    EXPECT_FALSE(show().shot_draft());
    ASSERT_TRUE(frames_until([&] { return made_shot(K::SlideShow) != nullptr; })) << "OBS made the slide show";
    EXPECT_EQ(slide_names(made_shot(K::SlideShow)->slideshow), four);
    EXPECT_FALSE(app->title_desk().titles_if_made()->slides.target) << "the editor closes with its draft";
    const auto input = made_shot(K::SlideShow)->input_name;
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", input}})["inputKind"], "image_source");
    EXPECT_EQ(fs::path(settings_of(input)["file"].get<std::string>()).stem(), "slide-a");

    // Run in Preview, OBS's picture moves on to the next slide.
    ASSERT_TRUE(frames_until([&] { return ui.drawn.find("▶ Run in Preview", "button") &&
                                          ui.drawn.find("▶ Run in Preview", "button")->enabled; }));
    frame({"▶ Run in Preview"});
    EXPECT_TRUE(frames_until([&] { return fs::path(settings_of(input)["file"].get<std::string>()).stem() == "slide-c"; }))
        << settings_of(input).dump();
}

TEST_F(BuildRoad, APictureDoubleClickedForASlideShowIsASlideAndEditSlidesShowsThem) {
    box_of("Slide show");
    library_lists("slide-c");
    frame({"double-click:slide-c"});
    frame();
    ASSERT_TRUE(show().shot_draft()) << "the draft stays a slide show";
    EXPECT_EQ(show().shot_draft()->shot.source_type, show::SourceType::SlideShow);
    EXPECT_EQ(slide_names(show().shot_draft()->shot.slideshow), std::vector<std::string>{"slide-c"});
    EXPECT_TRUE(ui.drawn.has("✔ Slide 1: take it out")) << "the picked picture, in the slide show";

    nothing_picked();
    EXPECT_TRUE(ui.drawn.has("1 slide, 5s a pass, looping"));
    frame({"🖼 Edit slides…"});
    frame();
    EXPECT_TRUE(ui.drawn.has("[🖼 Slides]"));
    EXPECT_EQ(app->picture_desk().side_tab(), app::SideTab::Slides);
}

// "✔ Done" in the Slides tab of a new slide show the operator never named: its part keeps it, a
// shot of its own under the first free name, made in OBS.
TEST_F(BuildRoad, DoneKeepsAnUnnamedSlideShowOnItsPartUnderAName) {
    box_of("Slide show");
    library_lists("slide-d");
    for (const char* name : {"slide-a", "slide-b", "slide-c", "slide-d"}) frame({std::string("tick:") + name});
    frame();
    frame({"✚ Add 4 ticked to the slideshow"});
    frame();
    ASSERT_EQ(show().shot_draft()->shot.slideshow.slides.size(), 4u);
    ASSERT_TRUE(show().shot_draft()->shot.slideshow.name.empty());
    nothing_picked();
    frame({"🖼 Edit slides…"});
    frame();
    ASSERT_TRUE(ui.drawn.find("✔ Done", "button")) << "the Slides tab edits the part's list as it goes";
    frame({"✔ Done"});
    frame();
    EXPECT_FALSE(show().shot_draft());
    EXPECT_EQ(app->picture_desk().side_tab(), app::SideTab::Library);
    EXPECT_TRUE(std::any_of(app->status().history.begin(), app->status().history.end(), [](const auto& said) {
        return said.text == "Slide show \"Slideshow 1\" is on its part: 4 slides.";
    }));
    ASSERT_TRUE(frames_until([&] { return made_shot(K::SlideShow) != nullptr; })) << "OBS made the slide show";
    EXPECT_EQ(made_shot(K::SlideShow)->slideshow.name, "Slideshow 1");
    EXPECT_EQ(slide_names(made_shot(K::SlideShow)->slideshow),
              (std::vector<std::string>{"slide-a", "slide-b", "slide-c", "slide-d"}));
}

// A title's draft given up leaves its box waiting, "Content…" at hand in its header.
TEST_F(BuildRoad, ADroppedDraftLeavesTheBoxWithItsContentList) {
    box_of("Title");
    frame({"Cancel"});
    frame();
    ASSERT_FALSE(show().shot_draft());
    std::optional<std::pair<std::size_t, std::size_t>> box;
    for (std::size_t r = 0; r < show().layers.size(); ++r)
        for (std::size_t i = 0; i < show().layers[r].shots.size(); ++i)
            if (show().layers[r].shots[i].box_label) box = {r, i};
    ASSERT_TRUE(box) << "the box is still there";
    show().select_shot(box->first, box->second);
    frame();
    frame();
    EXPECT_TRUE(ui.drawn.find("box_content", "combo")) << "what the box is for, chosen in its header";
}

}  // namespace
