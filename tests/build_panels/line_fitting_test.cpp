// A title's words re-flowed into lines of the line width, and the warning for a word too wide
// for a line of its own or for no words at all; measured at 10 units a byte.
#include "app/ui/line_fitting.h"
#include "json/json.h"
#include "show_records/text_style.h"

#include <gtest/gtest.h>

namespace {

const app::TextMeasure ten_a_byte = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };

TEST(LineFitting, WordsFillLinesAndAreNeverSplit) {
    struct Case {
        const char* text;
        float width;
        const char* lines;
    };
    const Case cases[] = {
        {"aaaa bbbb ccc", 100, "aaaa bbbb\nccc"},
        {"A\n\nB", 100, "A\n\nB"},
        {"A\n", 100, "A\n"},
        {"ab cd", 0, "ab\ncd"},
        {"  one \t two  ", 100, "one two"},
        {"   ", 100, ""},
        {"", 100, ""},
        {"unbreakable word", 50, "unbreakable\nword"},
        {"a\r\nb", 100, "a\nb"},
        {"x\u00a0y", 100, "x y"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::wrap_words(c.text, c.width, ten_a_byte), c.lines) << c.text;
}

TEST(LineFitting, TheWarningNamesTheLastWidestWordOrTheMissingText) {
    EXPECT_EQ(app::wide_word_warning(" \n ", 100, ten_a_byte), "No text yet — this shot will render nothing.");
    EXPECT_EQ(app::wide_word_warning("abcdef uvwxyz", 50, ten_a_byte),
              "\"uvwxyz\" is wider than the line on its own — it will run past the edge rather than be split. A "
              "smaller size or a wider line fixes it.");
    EXPECT_EQ(app::wide_word_warning("abc de", 50, ten_a_byte), std::nullopt);
}

TEST(LineFitting, APresetReadsFromItsNameOrAMapOfItAlone) {
    EXPECT_EQ(json::from_text<show::TextPreset>(R"({"Paragraph": null})").value(), show::TextPreset::Paragraph);
    EXPECT_EQ(json::from_text<show::TextPreset>(R"("Title")").value(), show::TextPreset::Title);
    EXPECT_FALSE(json::from_text<show::TextPreset>("1").has_value());
    EXPECT_FALSE(json::from_text<show::TextPreset>(R"("Poem")").has_value());
}

}  // namespace
