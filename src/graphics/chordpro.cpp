/*
 * Parses a chord sheet into typed lines and writes such lines back as plain words. parse takes the
 * text line by line and sorts each into blank, note, directive, section heading or lyrics.
 * is_chord decides what square brackets mean, both for a whole line and inside lyrics. Nothing is
 * rejected: what isn't recognised as markup stays as words, and unknown directives are dropped.
 */
#include "graphics/chordpro.h"

#include "base/unicode_text.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace chordpro {
namespace {

using unicode_text::trim;

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass through intact.
std::string lowered_letters(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// What a directive line ({name: value}) adds to the sheet.
void directive(std::string_view inner, ChordSheet& sheet) {
    // Only the first colon splits, so "title: One: Two" keeps "One: Two". Without a colon the
    // whole text is the name and the value is empty.
    const auto colon = inner.find(':');
    const auto name = lowered_letters(trim(inner.substr(0, colon)));
    const std::string value(colon == std::string_view::npos ? std::string_view{} : trim(inner.substr(colon + 1)));
    auto is = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    auto or_else = [&](const char* fallback) { return value.empty() ? std::string(fallback) : value; };
    if (is({"t", "title"})) sheet.lines.emplace_back(Title{value});
    else if (is({"st", "subtitle", "artist", "composer"})) sheet.lines.emplace_back(Subtitle{value});
    else if (is({"c", "ci", "cb", "comment", "comment_italic", "comment_box"})) sheet.lines.emplace_back(Comment{value});
    else if (is({"soc", "start_of_chorus", "chorus"})) sheet.lines.emplace_back(Comment{or_else("Chorus")});
    else if (is({"sob", "start_of_bridge"})) sheet.lines.emplace_back(Comment{or_else("Bridge")});
    else if (is({"sov", "start_of_verse"})) {
        // Unlike chorus and bridge, an unnamed verse gets no heading.
        if (!value.empty()) sheet.lines.emplace_back(Comment{value});
    } else if (name == "key") {
        // The last directive wins, and an empty one clears an earlier key; capo works the same
        // way.
        sheet.key = value.empty() ? std::nullopt : std::optional(value);
    } else if (name == "capo") {
        sheet.capo = value.empty() ? std::nullopt : std::optional(value);
    }
    // Any other name (the end-of-section markers among them) gives no line.
}

// A lyric line cut at its chords: each chord goes with the words after it.
Lyrics lyric_line(std::string_view line) {
    Lyrics lyrics;
    std::string buffer;
    std::optional<std::string> pending;
    while (true) {
        const auto open = line.find('[');
        if (open == std::string_view::npos) break;
        const auto close = line.find(']', open + 1);
        if (close == std::string_view::npos) break;
        const auto inner = line.substr(open + 1, close - open - 1);
        if (is_chord(inner)) {
            buffer += line.substr(0, open);
            // Closes the segment of the previous chord before the new one is remembered. "[C]Hello
            // [G]world" stores nothing at C, {"Hello ", C} at G and {"world", G} after the loop.
            // In "[C][G]la" the C is kept with an empty lyric.
            if (!buffer.empty() || pending) lyrics.segments.push_back({std::exchange(buffer, {}), pending});
            pending = std::string(trim(inner));
        } else {
            buffer += line.substr(0, close + 1);  // brackets that hold no chord are words
        }
        line.remove_prefix(close + 1);
    }
    buffer += line;
    if (!buffer.empty() || pending) lyrics.segments.push_back({std::move(buffer), pending});
    return lyrics;
}

bool bracketed(std::string_view text, char open, char close) {
    return text.size() >= 2 && text.front() == open && text.back() == close;
}

// The pieces a chord may hold after its root, longest first.
constexpr std::array<std::string_view, 6> chord_words{"maj", "min", "dim", "aug", "sus", "add"};
constexpr std::array<std::string_view, 10> chord_marks{"#", "b", "+", "-", "(", ")", "°", "ø", "♯", "♭"};

// Size in bytes of the piece `rest` starts with, or 0 when no chord goes on like that. `rest` must
// not be empty. Whole words are tried before single letters, or "maj" would be taken as "m" and
// fail at "aj".
std::size_t chord_piece(std::string_view rest) {
    for (auto word : chord_words)
        if (rest.starts_with(word)) return word.size();
    const char c = rest.front();
    if (c == 'm' || c == 'M' || (c >= '0' && c <= '9')) return 1;
    for (auto mark : chord_marks)
        if (rest.starts_with(mark)) return mark.size();
    return 0;
}

}  // namespace

bool ChordSheet::has_chords() const {
    return std::any_of(lines.begin(), lines.end(), [](const SheetLine& line) {
        const auto* lyrics = std::get_if<Lyrics>(&line);
        return lyrics && std::any_of(lyrics->segments.begin(), lyrics->segments.end(),
                                     [](const ChordSegment& s) { return s.chord.has_value(); });
    });
}

// Length in bytes, not characters: "C" is 1, "Bb" is 2 and "F♯" is 4, since both signs take three
// bytes in UTF-8.
std::optional<std::size_t> root_len(std::string_view text) {
    if (text.empty() || text.front() < 'A' || text.front() > 'G') return std::nullopt;
    const auto rest = text.substr(1);
    if (rest.starts_with('#') || rest.starts_with('b')) return 2;
    if (rest.starts_with("♯") || rest.starts_with("♭")) return 1 + std::string_view("♯").size();
    return 1;
}

bool is_chord(std::string_view text) {
    text = trim(text);
    if (const auto lower = lowered_letters(text); lower == "nc" || lower == "n.c.") return true;
    const auto slash = text.find('/');
    auto chord = text.substr(0, slash);
    const auto root = root_len(chord);
    if (!root) return false;
    // Each round removes at least one byte, so the loop ends. "F#m7/A" loses "F#", "m" and "7",
    // then the bass is checked; "Bridge" fails at "r".
    for (chord.remove_prefix(*root); !chord.empty();) {
        const auto piece = chord_piece(chord);
        if (piece == 0) return false;
        chord.remove_prefix(piece);
    }
    if (slash == std::string_view::npos) return true;
    const auto bass = text.substr(slash + 1);
    const auto bass_root = root_len(bass);
    // The bass must be a bare root, so "C/G" passes and "C/Gm" doesn't.
    return bass_root && *bass_root == bass.size();
}

ChordSheet parse(std::string_view text) {
    ChordSheet sheet;
    while (true) {
        // Sheets end their lines with LF, CRLF or a lone CR, as the editor that wrote them does.
        const auto end = text.find_first_of("\r\n");
        // Leading spaces stay in `line`, which lyric_line gets, so indentation survives; the other
        // tests use `trimmed`.
        auto line = unicode_text::trim_end(text.substr(0, end));
        const auto trimmed = trim(line);
        if (trimmed.empty()) sheet.lines.emplace_back(Blank{});
        else if (trimmed.starts_with('#')) {
            // a note for whoever writes the sheet
        } else if (bracketed(trimmed, '{', '}')) {
            directive(trimmed.substr(1, trimmed.size() - 2), sheet);
        } else if (const auto inner = trimmed.substr(1, trimmed.size() - 2);
                   bracketed(trimmed, '[', ']') && inner.find_first_of("[]") == std::string_view::npos &&
                   !is_chord(inner) && !trim(inner).empty()) {
            sheet.lines.emplace_back(Comment{std::string(trim(inner))});
        } else {
            sheet.lines.emplace_back(lyric_line(line));
        }
        if (end == std::string_view::npos) break;
        // CRLF is taken as one line end; otherwise it would add a blank line after each line.
        text.remove_prefix(text.substr(end).starts_with("\r\n") ? end + 2 : end + 1);
    }
    auto blank = [](const SheetLine& line) { return std::holds_alternative<Blank>(line); };
    while (!sheet.lines.empty() && blank(sheet.lines.back())) sheet.lines.pop_back();
    // Blank lines inside the sheet stay. With only blanks the loop above has emptied the list, and
    // this erases nothing.
    const auto first = std::find_if_not(sheet.lines.begin(), sheet.lines.end(), blank);
    sheet.lines.erase(sheet.lines.begin(), first);
    return sheet;
}

// Chords are left out, and a blank line still gives its line break, so line i of the text matches
// lines[i].
std::string plain_text(const std::vector<SheetLine>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        std::visit(
            [&](const auto& line) {
                using L = std::decay_t<decltype(line)>;
                if constexpr (std::is_same_v<L, Lyrics>) {
                    for (const auto& segment : line.segments) out += segment.lyric;
                } else if constexpr (!std::is_same_v<L, Blank>) {
                    // Every line type other than Lyrics and Blank must have a `text` member for
                    // this to compile.
                    out += line.text;
                }
            },
            lines[i]);
    }
    return out;
}

}  // namespace chordpro
