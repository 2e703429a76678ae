// The names and keys the panels take from shots: a shot's name for lists, the name a name band
// gives it, its geometry key, the rectangles of selected parts, and a named show's media folder.
#include "app/ui/labels.h"
#include "app/show/edited_copies.h"
#include "fixture.h"
#include "settings/app_settings.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;
using DisplayNames = show_model_test::ShowFixture;

// A name counts only if it holds something other than blanks, and the no-break space is a blank
// here; a name that counts is shown untouched, so "  Pulpit " keeps its spaces. Only titles and
// lower thirds fall back to their text, which is trimmed and cut to 28 characters plus an
// ellipsis. The cut counts characters, not bytes, as the accented row shows. A camera's "cam-1" or
// a page's address is never shown; those get the kind and place.
TEST_F(DisplayNames, AShotsListNameIsItsNameElseItsTextElseItsKindAndPlace) {
    struct Case {
        std::string name;
        SourceType kind;
        std::string text;
        // Zero-based, while the shown number starts at one: position 2 gives "Camera 3".
        std::size_t position;
        std::string shown;
    } cases[] = {
        {"  Pulpit ", SourceType::Camera, "", 0, "  Pulpit "},
        {"", SourceType::Title, "  Welcome to the Sunday service everyone  ", 0, "Welcome to the Sunday servic…"},
        {"\u00a0", SourceType::LowerThird, "Jana Novák", 4, "Jana Novák"},
        {"", SourceType::LowerThird, "", 1, "Lower Third 2"},
        {"", SourceType::Title, "Ünïcödé ünïcödé ünïcödé ünïcödé", 0, "Ünïcödé ünïcödé ünïcödé ünïc…"},
        {"", SourceType::Camera, "cam-1", 2, "Camera 3"},
        {"", SourceType::Title, "   ", 0, "Text/Title 1"},
        {"", SourceType::Image, "", 1, "Image/Color 2"},
        {"", SourceType::BrowserSource, "https://example.com", 0, "Guest / Web Page 1"},
    };
    for (const auto& c : cases) {
        auto shot = app::Shot::make(c.name, c.kind, c.text);
        if (c.kind == SourceType::LowerThird) {
            // A lower third's words are its own; its source is its band's picture, which names nothing.
            shot.lower_third_text = c.text;
            shot.source_ref = "/pictures/station card.png";
        }
        EXPECT_EQ(shot.display_name(c.position), c.shown) << c.text;
    }
}

TEST_F(DisplayNames, AFollowedShotIsNamedByItsFirstNameBand) {
    auto person = add(0, "Camera 2", SourceType::Camera);
    EXPECT_EQ(model.linked_shot_names(person), "Camera 2") << "no band follows it";

    // One text carries three traps: runs of blanks that shrink to one space, a role after the
    // middle dot, and a second line behind a Windows line ending. Only "Jana Novák" may come
    // through.
    auto band = app::Shot::make("Band", SourceType::LowerThird, "  Jana   Novák · Host\r\nSecond line");
    band.band_of = person.id;
    model.add_shot(1, band);
    auto later = app::Shot::make("Band 2", SourceType::LowerThird, "Other");
    later.band_of = person.id;
    model.add_shot(1, later);
    EXPECT_EQ(model.linked_shot_names(person), "Jana Novák") << "the first band's first line, without the role";

    // The first line has nothing before its dot and the second is empty, so the search goes on to
    // the third line.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.source_ref = " · Host\n\nPetr"; });
    EXPECT_EQ(model.linked_shot_names(person), "Petr");
    // With the first band empty the answer is the camera's own name, not "Other" from the second
    // band: later bands are not consulted.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.source_ref = ""; });
    EXPECT_EQ(model.linked_shot_names(person), "Camera 2") << "an empty band gives the shot's own name";
}

TEST_F(DisplayNames, TheGeometryKeyChangesWithEachPartOfThePicture) {
    auto shot = app::Shot::make("Clip", SourceType::Video, "");
    const auto key = shot.geometry_key();
    // The key has to be repeatable for an unchanged shot, or the inequality checks below would
    // prove nothing.
    EXPECT_EQ(shot.geometry_key(), key);
    std::vector<std::pair<const char*, std::function<void(app::Shot&)>>> changes = {
        {"placement", [](app::Shot& s) { s.placement = show::Placement::Custom{10, 10, 50, 50}; }},
        {"crop", [](app::Shot& s) { s.crop.left = 25; }},
        {"mask", [](app::Shot& s) { s.mask = show::MaskShape::Circle; }},
        {"mask fit", [](app::Shot& s) { s.mask_fit.size = 0.5f; }},
        {"opacity", [](app::Shot& s) { s.opacity = 0.75f; }},
    };
    for (const auto& [what, change] : changes) {
        // Each change starts from a fresh copy, so it has to alter the key by itself and cannot
        // lean on an earlier one.
        auto changed = shot;
        change(changed);
        EXPECT_NE(changed.geometry_key(), key) << what;
    }
}

TEST_F(DisplayNames, SelectionRectsFollowThePartsInOrder) {
    auto a = app::Shot::make("A", SourceType::Image, "");
    a.placement = show::Placement::Custom{50, 25, 25, 50};
    model.add_shot(0, a);
    model.add_shot(1, app::Shot::make("B", SourceType::Image, ""));
    // Pairs are row, then shot index. Row 1 is named first, so its rectangle must come first: the
    // result follows the request, not the order of the rows.
    const auto rects = model.selection_rects({{1, 0}, {0, 0}}, 1920.0f, 1080.0f);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], show::normalised_rect(model.layers[1].shots[0].placement, 1920.0f, 1080.0f));
    EXPECT_EQ(rects[1], show::normalised_rect(a.placement, 1920.0f, 1080.0f));
}

// A pair left over from a row or shot that went since gives no rect instead of throwing.
TEST_F(DisplayNames, SelectionRectsSkipStalePairs) {
    auto a = app::Shot::make("A", SourceType::Image, "");
    a.placement = show::Placement::Custom{50, 25, 25, 50};
    model.add_shot(0, a);
    std::vector<show::NormRect> rects;
    // Row 0 holds one shot, so index 3 is past its end, and row 9 does not exist; only the middle
    // pair yields a rectangle. Results therefore need not line up with the pairs by index once a
    // pair is stale.
    EXPECT_NO_THROW(rects = model.selection_rects({{0, 3}, {0, 0}, {9, 0}}, 1920.0f, 1080.0f));
    EXPECT_EQ(rects, std::vector<show::NormRect>{show::normalised_rect(a.placement, 1920.0f, 1080.0f)});
}

// Two things are needed: a media folder in the settings and a real show name. "Untitled" counts as
// no name, just like nullopt. The result is the configured folder itself, with no subfolder for
// the show.
TEST(ShowMediaFolder, OnlyANamedShowHasOne) {
    settings::AppSettings settings;
    EXPECT_EQ(app::named_show_media_folder(settings, "Sunday"), std::nullopt) << "no media folder set";
    settings.media_folder = "/home/op/Korvane Media";
    EXPECT_EQ(app::named_show_media_folder(settings, "Sunday"), "/home/op/Korvane Media");
    EXPECT_EQ(app::named_show_media_folder(settings, "Untitled"), std::nullopt);
    EXPECT_EQ(app::named_show_media_folder(settings, std::nullopt), std::nullopt);
}

}  // namespace
