// The Text tab's model and the Style tab's draft: opening a copy, the presets, Apply (a title
// keeps the preview's line breaks, a scrolling text its own speed), words from a text file into
// a title, a lower third or a draft, saving words as a new file, and the lower third's draft.
#include "app/ui/style_draft.h"
#include "app/show/edited_copies.h"
#include "app/ui/text_files.h"
#include "app/ui/text_tab.h"
#include "app/ui/line_fitting.h"
#include "app/ui/lower_third_hold.h"
#include "fixture.h"
#include "support/temp_dir.h"

#include <fstream>

namespace {

using show_model_test::ShowFixture;

// Ten units a character; "W" alone is as wide as a line of 100.
float measure(std::string_view text) {
    float width = 0;
    for (char c : text) width += c == 'W' ? 150 : 10;
    return width;
}

class TextTab : public ShowFixture {
protected:
    app::TextTab tab;
};

TEST_F(TextTab, OpensACopyAndThePresetsSizeFromTheCanvas) {
    add(0, "Title 1", show::SourceType::Title, "Hello");
    app::open_in_text_tab(tab, model, app::TextTarget::shot_at(0, 0), 0, 0);
    ASSERT_TRUE(app::text_tab_target(tab, model));
    EXPECT_EQ(tab.words, "Hello");
    EXPECT_EQ(tab.canvas, (std::array{1920.0f, 1080.0f}));  // OBS said 0 × 0
    EXPECT_FALSE(tab.scroll);
    EXPECT_EQ(tab.applied_key, app::text_change_key(tab));

    app::choose_text_preset(tab, show::TextPreset::Title);
    EXPECT_EQ(tab.style.font_size, 108u);
    EXPECT_EQ(tab.style.wrap, 70u);
    app::choose_text_preset(tab, show::TextPreset::Paragraph);
    EXPECT_EQ(tab.style.font_size, 49u);
    EXPECT_EQ(tab.style.wrap, 85u);
    EXPECT_NE(tab.applied_key, app::text_change_key(tab));
    tab.canvas = {100, 60};
    app::choose_text_preset(tab, show::TextPreset::Paragraph);
    EXPECT_EQ(tab.style.font_size, 8u);  // never below 8

    // Nothing opens on a place without a shot; the copy stays as it was.
    app::open_in_text_tab(tab, model, app::TextTarget::shot_at(0, 4), 1920, 1080);
    EXPECT_EQ(tab.words, "Hello");
}

TEST_F(TextTab, ApplyStoresATitleWithThePreviewsBreaksAndKeepsAScrollingTextsSpeed) {
    add(0, "Title 1", show::SourceType::Title, "");
    app::open_in_text_tab(tab, model, app::TextTarget::shot_at(0, 0), 1920, 1080);
    tab.words = "aa W bb";
    tab.style.font_size = 90;
    const auto applied = app::apply_text_tab(tab, model, 100, measure);
    ASSERT_TRUE(applied);
    EXPECT_EQ(at(0, 0).source_ref, "aa\nW\nbb");
    EXPECT_EQ(at(0, 0).title_style.font_size, 90u);
    EXPECT_EQ(applied->source_ref, at(0, 0).source_ref);
    EXPECT_EQ(tab.applied_key, app::text_change_key(tab));
    // The widest word is named when it can't fit on a line of its own.
    EXPECT_EQ(app::wide_word_warning(tab.words, 100, measure),
              "\"W\" is wider than the line on its own — it will run past the edge rather than be split. A smaller "
              "size or a wider line fixes it.");

    add(0, "Lyrics", show::SourceType::ScrollText, "A[G]mazing");
    app::open_in_text_tab(tab, model, app::TextTarget::shot_at(0, 1), 1920, 1080);
    ASSERT_TRUE(tab.scroll);
    EXPECT_EQ(app::measured_text(tab), "Amazing");
    tab.scroll->band_lines = 3;
    tab.scroll->speed = 99;
    app::edit_shot_copy(model, 0, 1, [](app::Shot& edited) { edited.scroll.speed = 42; });  // changed meanwhile in the Build panel
    tab.words = "one two three four";
    ASSERT_TRUE(app::apply_text_tab(tab, model, 10, measure));
    EXPECT_EQ(at(0, 1).source_ref, "one two three four");  // scrolling words are never re-flowed
    EXPECT_FLOAT_EQ(at(0, 1).scroll.band_lines, 3);
    EXPECT_FLOAT_EQ(at(0, 1).scroll.speed, 42);

    // A shot that went meanwhile takes nothing; closing drops the copy.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    EXPECT_FALSE(app::apply_text_tab(tab, model, 100, measure));
    app::close_text_tab(tab, model);
    EXPECT_FALSE(tab.target);
    EXPECT_FALSE(model.text_tab_target());
}

// Words OBS can't draw leave the shot as it was, on air or not: the tab keeps them for the
// operator to shorten, and the status line says why.
TEST_F(TextTab, ApplyOfWordsOBSCantDrawLeavesTheShotAsItWas) {
    for (const bool on_air : {false, true}) {
        SCOPED_TRACE(on_air ? "on air" : "off air");
        ShowFixture::SetUp();
        services.statuses.clear();
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        const auto title = add(0, "Big title", show::SourceType::Title, "Good night");
        if (on_air) put_on_air(0, title.id);
        const auto before = at(0, 0);
        app::open_in_text_tab(tab, model, app::TextTarget::shot_at(0, 0), 1920, 1080);
        tab.words = std::string(1'048'579, 'x');

        EXPECT_FALSE(app::apply_text_tab(tab, model, 100, measure));
        EXPECT_TRUE(tab.words_refused);
        EXPECT_EQ(tab.words.size(), 1'048'579u);
        EXPECT_EQ(model.layers[0].shots.size(), 1u);
        EXPECT_EQ(at(0, 0), before);
        ASSERT_FALSE(services.statuses.empty());
        EXPECT_EQ(services.statuses.back().text,
                  "Title \"Big title\" not sent to OBS: these words are more than OBS can draw (1048579 characters; at "
                  "most 10000). Shorten them.");
        EXPECT_TRUE(services.statuses.back().error);

        tab.words = "Good morning";
        ASSERT_TRUE(app::apply_text_tab(tab, model, 1000, measure));
        EXPECT_FALSE(tab.words_refused);
        EXPECT_EQ(at(0, 0).source_ref, "Good morning");
    }
}

TEST_F(TextTab, WordsFromAFileGoToTheTabALowerThirdOrADraftAndNeverPastApply) {
    using K = show::SourceType;
    add(0, "Title 1", K::Title, "before");
    add(0, "Name", K::LowerThird, "/p/band.png");
    add(0, "Clip", K::Video, "/v/clip.mp4");
    const korvane::Result<std::string> words = std::string("\n  First line  \nSecond\n\n");
    struct Case {
        std::optional<app::TextTarget> target;
        const char* status;
        bool error, in_tab;
    } cases[] = {
        {app::TextTarget::shot_at(0, 0), "The words of \"Notes\" are in the Text tab. Apply puts them on the shot.", false, true},
        {app::TextTarget::shot_at(0, 1), "The lower third reads the first line of \"Notes\".", false, false},
        {app::TextTarget::shot_at(0, 2), "Only a title, scrolling text or a lower third can take words.", false, false},
        {app::TextTarget::shot_at(3, 0), "Only a title, scrolling text or a lower third can take words.", false, false},
        {app::TextTarget::draft(), "Only a title, scrolling text or a lower third can take words.", false, false},
        {std::nullopt, "", false, false},
    };
    for (const auto& c : cases) {
        app::TextTab fresh;
        const auto loaded = app::load_words_into_text_tab(fresh, model, c.target, "Notes", words, 1920, 1080);
        EXPECT_EQ(loaded.status, c.status);
        EXPECT_EQ(loaded.error, c.error) << c.status;
        EXPECT_EQ(loaded.opened_in_tab, c.in_tab) << c.status;
        if (c.in_tab) EXPECT_EQ(fresh.words, "\n  First line  \nSecond");  // the trailing white space goes
    }
    EXPECT_EQ(at(0, 0).source_ref, "before");  // nothing reaches the title before Apply
    EXPECT_EQ(at(0, 1).lower_third_text, "First line");

    // A blank file clears a lower third's words; a file that can't be read changes nothing.
    auto blank = app::load_words_into_text_tab(tab, model, app::TextTarget::shot_at(0, 1), "Empty",
                                               std::string(" \n\t\n"), 1920, 1080);
    EXPECT_EQ(at(0, 1).lower_third_text, "");
    ASSERT_TRUE(blank.lower_third_commit);
    const auto unread = app::load_words_into_text_tab(tab, model, app::TextTarget::shot_at(0, 0), "Gone",
                                                      korvane::fail("Couldn't read it: No such file"), 1920, 1080);
    EXPECT_EQ(unread.status, "\"Gone\": Couldn't read it: No such file");
    EXPECT_TRUE(unread.error);

    // A draft that is still a video becomes a title named after the file, open in the tab.
    model.start_draft(app::ShotDraft{app::Shot::make("", K::Video, ""), 0});
    const auto drafted = app::load_words_into_text_tab(tab, model, app::TextTarget::draft(), "Notes", words, 1920, 1080);
    EXPECT_TRUE(drafted.opened_in_tab);
    EXPECT_EQ(model.shot_draft()->shot.source_type, K::Title);
    EXPECT_TRUE(model.shot_draft()->kind_chosen);
    EXPECT_EQ(model.shot_draft()->shot.name, "Notes");
    EXPECT_FALSE(app::apply_text_tab(tab, model, 1000, measure));  // a draft takes it without OBS
    EXPECT_EQ(model.shot_draft()->shot.source_ref, "\nFirst line\nSecond");
}

TEST(TextFiles, ReadingDropsByteOrderMarksMakesLineEndsPlainAndReplacesBrokenBytes) {
    test_support::TempDir dir;
    const auto file = dir.path() / "w.txt";
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF\xEF\xBB\xBF" << "a\r\nb\rc\n\xFF!";
    EXPECT_EQ(app::read_text_file(file).value_or("?"), "a\nb\nc\n\xEF\xBF\xBD!");
    EXPECT_TRUE(app::read_text_file(dir.path() / "none.txt").error().starts_with("Couldn't read it: "));
    const auto exactly = dir.path() / "mb.txt";
    std::ofstream(exactly, std::ios::binary) << std::string(1024 * 1024, 'x');
    EXPECT_TRUE(app::read_text_file(exactly)) << "exactly 1 MiB is read";
    std::ofstream(exactly, std::ios::app | std::ios::binary) << "x";
    EXPECT_EQ(app::read_text_file(exactly).error(), "Too long: a text file can be up to 1 MB.");
}

class StyleDraft : public ShowFixture {};

TEST_F(StyleDraft, TheDraftFollowsTheSelectedLowerThirdAndApplyNeedsTheSameShot) {
    add(0, "Title", show::SourceType::Title);
    add(0, "Name", show::SourceType::LowerThird, "/p/band.png");
    model.select_shot(0, 0);
    EXPECT_FALSE(app::style_subject(model));
    model.select_shot(0, 1);
    ASSERT_EQ(app::style_subject(model), (std::pair{std::size_t{0}, std::size_t{1}}));

    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.lower_third_text = "Ada Lovelace"; });
    std::optional<app::LowerThirdDraft> draft;
    auto& made = app::draft_for(draft, at(0, 1));
    EXPECT_EQ(made.words, "Ada Lovelace");
    made.words = "Ada L.";
    made.picture = "/p/new.png";
    EXPECT_EQ(app::draft_for(draft, at(0, 1)).words, "Ada L.");  // kept for the same shot
    EXPECT_EQ(app::shown_style_picture(*draft, at(0, 1)), "/p/new.png");

    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.crop.left = 12; });
    const auto applied = app::apply_style_draft(model, *draft);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->lower_third_text, "Ada L.");
    EXPECT_EQ(applied->source_ref, "/p/new.png");
    EXPECT_EQ(applied->crop, show::Crop{});
    // The selection now names another shot in that place: nothing is written.
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.id = app::ShotId::new_v4(); });
    EXPECT_FALSE(app::apply_style_draft(model, *draft));
    EXPECT_EQ(app::draft_for(draft, at(0, 1)).words, "Ada Lovelace");  // a new draft for the new shot
}

TEST(StylePreview, AspectCornersAndOpacity) {
    // A band with no height (OBS reports a canvas 0 high) previews at 6.25 : 1.
    const show::Placement none = show::Placement::LowerThird{};
    const auto flat = app::style_preview_size(none, 1920, 0, 1000);
    EXPECT_FLOAT_EQ(flat.aspect, 6.25f);
    EXPECT_FLOAT_EQ(flat.width, 520);
    EXPECT_FLOAT_EQ(flat.height, 83);  // round(520 / 6.25)
    const auto narrow = app::style_preview_size(none, 1920, 0, 30);
    EXPECT_FLOAT_EQ(narrow.height, 15);  // below 40 points the half-width cap wins
    show::BannerLook look;
    look.corners = 0.6f;
    look.opacity = 1.4f;
    EXPECT_FLOAT_EQ(app::style_corner_radius(look, 80), 40);
    EXPECT_STREQ(app::corners_word(look.corners), "round");
    EXPECT_STREQ(app::corners_word(0.005f), "square");
    EXPECT_STREQ(app::corners_word(0.2f), "rounded");
    EXPECT_EQ(app::style_alpha(look), 255);
    look.opacity = 0;
    EXPECT_EQ(app::style_alpha(look), 0);
}

TEST(LowerThirdHold, TurningKeepOnScreenOffBringsBackTheLastTimeElseThree) {
    EXPECT_FLOAT_EQ(app::ui::seconds_after_keep(7.5f, 0), 7.5f);
    EXPECT_FLOAT_EQ(app::ui::seconds_after_keep(0, 4), 4);
    EXPECT_FLOAT_EQ(app::ui::seconds_after_keep(0, 0), 3);   // never had a positive time
    EXPECT_FLOAT_EQ(app::ui::seconds_after_keep(0, -2), 3);
}

}  // namespace
