// Song sheets read from the words of a scrolling text: directives, notes for the author, section
// labels, chords in front of their syllables, and what is and isn't a chord.
#include "graphics/chordpro.h"

#include <gtest/gtest.h>

namespace {

using namespace chordpro;

// The lyric comes first here, though in the text the chord stands before its syllable: "[G]le" is
// seg("le", "G"). Without a second argument the segment has no chord at all, while a chord with
// nothing after it keeps an empty lyric, seg("", "G").
ChordSegment seg(std::string lyric, std::optional<std::string> chord = std::nullopt) {
    return {std::move(lyric), std::move(chord)};
}

TEST(ChordPro, LinesParseAsTheSheetTellsThem) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<SheetLine> lines;
    };
    // Brackets are sorted by what they hold and where they stand. A chord name opens a new
    // segment, other words that fill the whole line become a label, and other words amid a lyric
    // stay in it, brackets included. So "[Chorus]" gives a Comment, while "Sing [loud] now" gives
    // a single segment.
    const std::vector<Case> cases = {
        {"a chord inside a word", "Hal[G]le[C]lujah", {Lyrics{{seg("Hal"), seg("le", "G"), seg("lujah", "C")}}}},
        {"a chord alone", "[G]", {Lyrics{{seg("", "G")}}}},
        {"a section label", "[Chorus]", {Comment{"Chorus"}}},
        {"a label is trimmed", "[ Verse 1 ]", {Comment{"Verse 1"}}},
        {"empty brackets are words", "[]", {Lyrics{{seg("[]")}}}},
        {"a bracketed word stays", "Sing [loud] now", {Lyrics{{seg("Sing [loud] now")}}}},
        {"leading spaces stay before the first chord", "  [G]Amazing", {Lyrics{{seg("  "), seg("Amazing", "G")}}}},
        {"a chord is trimmed", "[ Am ]so", {Lyrics{{seg("so", "Am")}}}},
        {"an open bracket without its close", "Oh [G my", {Lyrics{{seg("Oh [G my")}}}},
        {"a chord at the end", "home[D]", {Lyrics{{seg("home"), seg("", "D")}}}},
        {"trailing spaces go, a CR before LF too", "word  \r\nnext", {Lyrics{{seg("word")}}, Lyrics{{seg("next")}}}},
        {"a lone CR ends a line", "{t: Grace}\r[G]Amazing\r\rgrace\r",
         {Title{"Grace"}, Lyrics{{seg("Amazing", "G")}}, Blank{}, Lyrics{{seg("grace")}}}},
        {"CRLF is one line end, LF CR two", "a\r\nb\n\rc", {Lyrics{{seg("a")}}, Lyrics{{seg("b")}}, Blank{}, Lyrics{{seg("c")}}}},
        {"title in any case", "{Title: Amazing Grace}\n{TITLE:Amazing Grace}",
         {Title{"Amazing Grace"}, Title{"Amazing Grace"}}},
        {"empty title still a line", "{t}", {Title{""}}},
        {"subtitles", "{st: A}\n{artist:B}\n{composer: C}\n{subtitle:D}",
         {Subtitle{"A"}, Subtitle{"B"}, Subtitle{"C"}, Subtitle{"D"}}},
        {"comments", "{c: one}\n{ci:two}\n{comment_box: three}", {Comment{"one"}, Comment{"two"}, Comment{"three"}}},
        {"chorus and bridge markers", "{soc}\n{start_of_chorus: Refrain}\n{sob}\n{chorus}",
         {Comment{"Chorus"}, Comment{"Refrain"}, Comment{"Bridge"}, Comment{"Chorus"}}},
        {"verse markers only with a label", "{sov}\n{start_of_verse: Verse 2}", {Comment{"Verse 2"}}},
        {"end markers and unknown directives give nothing", "{eoc}\n{eob}\n{x_whatever: 1}\nla", {Lyrics{{seg("la")}}}},
        {"an author's note gives no line, not even a blank", "a\n# note\nb", {Lyrics{{seg("a")}}, Lyrics{{seg("b")}}}},
        {"outer blanks go, inner runs stay", "\n  \na\n\n\nb\n\n", {Lyrics{{seg("a")}}, Blank{}, Blank{}, Lyrics{{seg("b")}}}},
        {"only blank lines", "\n \t\n\n", {}},
        {"a one-character brace is words", "{", {Lyrics{{seg("{")}}}},
    };
    // Whole vectors are compared, so a spare blank or a lost line fails as well. EXPECT_EQ carries
    // on after a mismatch, and the text at the end tells which row it was.
    for (const auto& c : cases) EXPECT_EQ(parse(c.text).lines, c.lines) << c.what;
}

TEST(ChordPro, TheLastKeyAndCapoHold) {
    // The closing {key:} undoes the G of the first line, while no later directive touches the
    // capo, so it stays.
    auto sheet = parse("{key: G}\n{capo: 2}\nla\n{key:}");
    EXPECT_EQ(sheet.key, std::nullopt) << "an empty key clears it";
    EXPECT_EQ(sheet.capo, "2");
    EXPECT_EQ(sheet.lines, (std::vector<SheetLine>{Lyrics{{seg("la")}}}));
    sheet = parse("{KEY: D}\n{key: E}");
    EXPECT_EQ(sheet.key, "E");
    // Key and capo are kept beside the lines, so a sheet made of nothing but keys has no lines.
    EXPECT_TRUE(sheet.lines.empty());
}

TEST(ChordPro, WhatReadsAsAChord) {
    // Outer spaces are dropped, accidentals may be ASCII or the Unicode signs, and "N.C." is taken
    // in upper or lower case, with or without its dots.
    for (const char* chord : {"Am", "C#m7b5", "Dsus4", "Gadd9", "Cmaj7", "E7#9", "Bb", "F#m7(b5)", "C°", "Cø7", "D/F#",
                              "Eb/G", "N.C.", "nc", "n.C.", " G ", "B♭", "F♯m", "Caug", "Bdim7", "A-", "E+"})
        EXPECT_TRUE(is_chord(chord)) << chord;
    // The whole text has to read as a chord, and what follows a slash has to be a bare note.
    // "D/F#" passes above, but "D/F#m" goes on after its bass note, "C/" has none, and "am" lacks
    // the capital root.
    for (const char* word : {"H7", "am", "Asus/X", "Chorus", "Verse 2", "", "C/", "/G", "D/F#m", "G x", "Cmajor"})
        EXPECT_FALSE(is_chord(word)) << word;
}

TEST(ChordPro, NoteNamesAndTheirAccidentals) {
    EXPECT_EQ(root_len("C"), 1u);
    EXPECT_EQ(root_len("F#m"), 2u);
    EXPECT_EQ(root_len("Bb7"), 2u);
    // The length counts bytes, not characters: E takes one and the flat sign three in UTF-8, which
    // makes 4.
    EXPECT_EQ(root_len("E♭"), 4u);
    EXPECT_EQ(root_len("c"), std::nullopt);
    EXPECT_EQ(root_len("H"), std::nullopt);
    EXPECT_EQ(root_len(""), std::nullopt);
}

TEST(ChordPro, PlainTextDropsTheChords) {
    const auto sheet = parse("{title: Grace}\nHal[G]le[C]lujah\n\n[Chorus]\n  [D]once more");
    // Titles and labels are part of the plain text, a blank gives an empty line, and the two
    // spaces before the chord survive.
    EXPECT_EQ(plain_text(sheet.lines), "Grace\nHallelujah\n\nChorus\n  once more");
    EXPECT_TRUE(sheet.has_chords());
    EXPECT_FALSE(parse("just [words] here\n[Verse 1]").has_chords());
}

}  // namespace
