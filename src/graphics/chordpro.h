#pragma once
// Song sheets in the ChordPro manner: chords in square brackets before the syllable they belong
// to, directives in curly brackets on lines of their own. Parsing never fails: any text gives a
// sheet, and nothing here reads files or keeps state.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace chordpro {

struct ChordSegment {
    std::string lyric;                 // up to the next chord; may be empty, may start with spaces
    std::optional<std::string> chord;  // trimmed; none for the words before a line's first chord
    bool operator==(const ChordSegment&) const = default;
};

struct Title {
    std::string text;
    bool operator==(const Title&) const = default;
};
struct Subtitle {
    std::string text;
    bool operator==(const Subtitle&) const = default;
};
// Comments, chorus, bridge and verse markers, and section labels such as [Verse 1].
struct Comment {
    std::string text;
    bool operator==(const Comment&) const = default;
};
struct Lyrics {
    std::vector<ChordSegment> segments;
    bool operator==(const Lyrics&) const = default;
};
struct Blank {
    bool operator==(const Blank&) const = default;
};

using SheetLine = std::variant<Title, Subtitle, Comment, Lyrics, Blank>;

// The song's lines (never a blank one first or last), and its last key and capo.
struct ChordSheet {
    std::vector<SheetLine> lines;
    std::optional<std::string> key;
    std::optional<std::string> capo;
    // Whether any lyric segment carries a chord.
    bool has_chords() const;
};

ChordSheet parse(std::string_view text);
// Whether the text reads as a chord: a note name with chord pieces after it, an optional bass
// note after a "/", or "N.C.".
bool is_chord(std::string_view text);
// The byte length of the note name (a capital A to G and its accidental) the text starts with;
// none when it starts with anything else.
std::optional<std::size_t> root_len(std::string_view text);
// The words alone, one line per sheet line: chords dropped, blank lines empty.
std::string plain_text(const std::vector<SheetLine>& lines);

}  // namespace chordpro
