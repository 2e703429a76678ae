// The rundown sheet's layout: the four-cue fixture as a golden element list (read through
// korvane-dev), page breaks and footers of a long rundown, the start times and the planned total,
// the picture columns by the show's shape, and the text rules (fitting, wrapping, font-safe).
#include "support/build_paths.h"

#include "process/child_process.h"
#include "platform/files.h"
#include "rundown_sheet/layout.h"
#include "rundown_sheet/sheet_glyphs.h"
#include "rundown_sheet/sheet_text.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using namespace rundown_sheet;

std::vector<const Text*> texts(const Page& page) {
    std::vector<const Text*> out;
    for (const auto& element : page)
        if (const auto* t = std::get_if<Text>(&element)) out.push_back(t);
    return out;
}

const Text* text_reading(const Page& page, const std::string& value) {
    for (const auto* t : texts(page))
        if (t->text == value) return t;
    return nullptr;
}

SheetCue cue(std::uint64_t number, std::optional<std::uint32_t> secs = std::nullopt) {
    SheetCue c;
    c.number = number;
    c.has_length = secs.has_value();
    c.planned_secs = secs.value_or(0);
    return c;
}

TEST(SheetLayout, TheFourCueFixtureLaysOutAsItsGoldenList) {
    const std::string dir = test_support::test_data_dir();
    const auto printed = process::capture_output(
        {test_support::built_program("korvane-dev"), "sheet", "layout", dir + "/fixtures/sheet/four_cues.json"});
    ASSERT_TRUE(printed) << printed.error();
    const auto golden = files::read(dir + "/rundown_sheet/fixtures/four_cues.layout");
    ASSERT_TRUE(golden);
    EXPECT_EQ(*printed, *golden);
}

TEST(SheetLayout, StartTimesAndThePlannedTotalFollowTheLengths) {
    SheetInput input{"Show", "Rundown", "5 March 2026", {cue(1, 150), cue(2, 90), cue(3), cue(4, 60)}};
    const auto pages = layout(input);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(text_reading(pages[0], "Rundown  ·  5 March 2026  ·  4 cues  ·  Planned 5:00 + 1 cue with no length"));
    for (const char* at : {"at 0:00", "at 2:30", "at 4:00"}) EXPECT_TRUE(text_reading(pages[0], at)) << at;
    std::size_t starts = 0;
    for (const auto* t : texts(pages[0])) starts += t->text.starts_with("at ");
    EXPECT_EQ(starts, 3u);  // the fourth follows a cue without a length
    // No length anywhere: no planned part.
    SheetInput none{"Show", "Rundown", "", {cue(1), cue(2)}};
    EXPECT_TRUE(text_reading(layout(none)[0], "Rundown  ·  2 cues"));
    EXPECT_EQ(duration_text(3725), "1:02:05");
    EXPECT_EQ(duration_text(125), "2:05");
}

TEST(SheetLayout, ANewPageStartsWhereABlockNoLongerFitsAndEveryPageCountsThePages) {
    SheetInput input;
    input.show_title = "Long show";
    input.rundown_name = "Rundown";
    for (std::uint64_t i = 1; i <= 30; ++i) input.cues.push_back(cue(i, 30));
    const auto pages = layout(input);
    ASSERT_GE(pages.size(), 2u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto* footer = text_reading(pages[p], fmt::format("Page {} of {}", p + 1, pages.size()));
        ASSERT_TRUE(footer) << p;
        EXPECT_DOUBLE_EQ(footer->y, 760);
        EXPECT_NEAR(footer->x + text_width(footer->text, 8), 576, 1e-9);
        for (const auto& element : pages[p]) {
            // Nothing but the footer lies below the page's end, and nothing leaves the page.
            if (const auto* t = std::get_if<Text>(&element); t && t->y != 760) EXPECT_LE(t->y, 740) << t->text;
            if (const auto* t = std::get_if<Text>(&element)) EXPECT_LE(t->x + text_width(t->text, t->size), 576.01);
        }
    }
    // The second page: headings at 44, its first cue's block from 59 (its number's baseline 19 below).
    const auto* heading = text_reading(pages[1], "CUE");
    ASSERT_TRUE(heading);
    EXPECT_DOUBLE_EQ(heading->y, 44);
    const auto page_texts = texts(pages[1]);
    const auto first_number = std::find_if(page_texts.begin(), page_texts.end(), [](const Text* t) { return t->bold; });
    ASSERT_NE(first_number, page_texts.end());
    EXPECT_DOUBLE_EQ((*first_number)->y, 59 + 19);
    // The title block is on the first page only.
    EXPECT_TRUE(text_reading(pages[0], "Long show"));
    EXPECT_FALSE(text_reading(pages[1], "Long show"));
}

TEST(SheetLayout, ThePictureColumnsFollowTheShowsShape) {
    struct Case {
        float w, h;
        bool portrait;
        double main_width, height, text_x;
        const char* heading;
    };
    for (const auto& c : {Case{1920, 1080, false, 168, 94.5, 264, "16:9"},
                          Case{0, 0, false, 168, 94.5, 264, "16:9"},
                          Case{1920, 1080, true, 168, 94.5, 82 + 168 + 6 + 9 * 94.5 / 16 + 14, "16:9"},
                          Case{1080, 1920, false, 104.16 * 1080 / 1920, 104.16, 82 + 104.16 * 1080 / 1920 + 14, "9:16"}}) {
        SheetInput input;
        input.canvas_width = c.w;
        input.canvas_height = c.h;
        input.cues.push_back(cue(1));
        if (c.portrait) input.cues[0].portrait_picture = SheetPicture{{1}, 1080, 1920};
        const auto cols = columns(input);
        EXPECT_NEAR(cols.main_width, c.main_width, 1e-3) << c.w;
        EXPECT_NEAR(cols.height, c.height, 1e-3) << c.w;
        EXPECT_NEAR(cols.text_x, c.text_x, 1e-3) << c.w;
        const auto* heading = text_reading(layout(input)[0], c.heading);
        ASSERT_TRUE(heading);
        EXPECT_DOUBLE_EQ(heading->x, 82);
    }
}

TEST(SheetLayout, TextIsFittedWrappedAndKeptToWhatTheFontHas) {
    // What Inter lacks prints in Debian's Noto faces; only what no face has is dropped, and counted.
    std::size_t dropped = 0;
    EXPECT_EQ(font_safe_text("A\tb 🎬 Ünïcödé Ωμέγα Привет שלום 你好 مرحبا 🫨", &dropped),
              "A b 🎬 Ünïcödé Ωμέγα Привет שלום 你好 مرحبا ");
    EXPECT_EQ(dropped, 1u);
    // A face of its own takes room of its own: a Chinese line is measured, not counted as nothing.
    EXPECT_GT(text_width("你好你好", 10), text_width("你好", 10));
    EXPECT_EQ(text_width("🫨", 10), 0);
    EXPECT_EQ(fit_text("Short", 10, 100), "Short");
    const std::string cut = fit_text("A name far too long for the little room it is given here", 10, 80);
    EXPECT_TRUE(cut.ends_with("…"));
    EXPECT_LE(text_width(cut, 10), 80);
    EXPECT_EQ(fit_text("Wide", 10, 1), "…");

    const auto lines = wrap_text("\n\nfirst paragraph here\r\n\nsecond\n\n", 10, 60);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_FALSE(lines.front().empty());
    EXPECT_FALSE(lines.back().empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), ""), lines.end());  // the blank line between paragraphs stays
    for (const auto& line : lines) EXPECT_LE(text_width(line, 10), 60) << line;
    // A word wider than the line is cut into pieces that fit.
    const auto pieces = wrap_text(std::string(40, 'W'), 10, 50);
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (const auto& piece : pieces) {
        EXPECT_LE(text_width(piece, 10), 50);
        joined += piece;
    }
    EXPECT_EQ(joined, std::string(40, 'W'));
}

TEST(SheetLayout, ShowTextsThatTheFontLacksNeverLeaveATitleOrCueEmpty) {
    SheetInput input{"🫨🫨", "Rundown", "", {cue(7)}};
    input.cues[0].title = "🫨";
    input.cues[0].picture_rows = {{"Video", std::string(300, 'x') + " " + std::string(300, 'y') + " tail", false}};
    input.cues[0].notes = std::string(20000, 'n');
    const auto pages = layout(input);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(text_reading(pages[0], "Cue 7"));
    EXPECT_TRUE(text_reading(pages[0], "  ·  Rundown"));  // the footer keeps its separator
    // The long detail prints in two lines at most, the notes stop within the page.
    std::size_t detail_lines = 0;
    for (const auto* t : texts(pages[0])) {
        detail_lines += t->size == 9.5 && (t->text.starts_with("x") || t->text.starts_with("y"));
        if (t->y != 760) EXPECT_LE(t->y, 740) << t->text;
    }
    EXPECT_EQ(detail_lines, 2u);
}

TEST(SheetLayout, CharactersNoFaceHasAreCountedOnceEach) {
    SheetInput input{"Show 🫨", "Rundown", "", {cue(1), cue(2)}};
    input.cues[0].title = "שלום 🫨";
    input.cues[0].notes = "notes 🫨🫨";
    input.cues[1].picture_rows = {{"Video 🫨", "clip 🫨", false}};
    input.cues[1].sound_rows = {{"Sound", "music 🫨", false}};
    EXPECT_EQ(characters_left_out(input), 7u);  // the title counts once, not once per page footer
    input = SheetInput{"Hello שלום 你好 مرحبا … Привет", "Rundown", "", {cue(1)}};
    EXPECT_EQ(characters_left_out(input), 0u);
}

// Right-to-left stretches stand turned round on the line, numbers in them still left to right.
TEST(SheetLayout, RightToLeftTextStandsInDisplayOrder) {
    struct Case {
        std::u32string logical, shown;
    } cases[] = {
        {U"Hello", U"Hello"},
        {U"Hello שלום world", U"Hello םולש world"},
        {U"abc שלום 123", U"abc 123 םולש"},
        {U"שלום 123 עולם", U"םלוע 123 םולש"},
        {U"מרחב (ב)", U"(ב) בחרמ"},
        {U"مرحبا يا Ali", U"Ali اي ابحرم"},
    };
    for (const auto& c : cases) EXPECT_TRUE(display_order(c.logical) == c.shown);
}

TEST(SheetLayout, ALiveGuestsCueShowsItsPlaceholderEvenWithAPicture) {
    SheetInput input{"Show", "Rundown", "", {cue(1)}};
    input.cues[0].live_guests = true;
    input.cues[0].picture = SheetPicture{{1}, 1920, 1080};
    input.cues[0].portrait_picture = SheetPicture{{1}, 1080, 1920};
    const auto pages = layout(input);
    EXPECT_TRUE(text_reading(pages[0], "Live guests"));
    EXPECT_TRUE(text_reading(pages[0], "put up live"));
    for (const auto& element : pages[0]) EXPECT_FALSE(std::holds_alternative<Picture>(element));
}

}  // namespace
