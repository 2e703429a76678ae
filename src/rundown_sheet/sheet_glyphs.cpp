/*
 * Turns one line of text, given in reading order, into glyph runs in the order they are drawn from
 * left to right. sheet_runs first has display_order rearrange the characters, then asks the font
 * lease for a face per character and measures it there. display_order sorts characters into
 * strengths, gives each a level, and reverses stretches by level. Nothing is kept between calls,
 * and the lease comes from the caller.
 */
#include "rundown_sheet/sheet_glyphs.h"

#include "base/unicode_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace rundown_sheet {

namespace {

enum class Strength { Left, Right, Number, Neutral };

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

Strength strength_of(char32_t c) {
    // Digits are tested first because the Arabic ones (0660 to 0669, 06F0 to 06F9) also lie inside
    // the right-to-left range below.
    if (in(c, U'0', U'9') || in(c, 0x0660, 0x0669) || in(c, 0x06F0, 0x06F9)) return Strength::Number;
    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic and their presentation forms,
    // and the right-to-left scripts beyond the first plane.
    if (in(c, 0x0590, 0x08FF) || in(c, 0xFB1D, 0xFDFF) || in(c, 0xFE70, 0xFEFF) || in(c, 0x10800, 0x10FFF) ||
        in(c, 0x1E800, 0x1EFFF))
        return Strength::Right;
    // The bound keeps std::isalpha within the values it accepts. Digits have already returned, so
    // only ASCII punctuation, blanks and controls become Neutral here.
    if (c < 0x80) return std::isalpha(static_cast<int>(c)) ? Strength::Left : Strength::Neutral;
    if (unicode_text::is_white_space(c) || in(c, 0x00A1, 0x00BF) || c == 0x00D7 || c == 0x00F7 || in(c, 0x2000, 0x2BFF) ||
        in(c, 0x3000, 0x3003))
        return Strength::Neutral;
    return Strength::Left;
}

char32_t mirrored(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> pairs[] = {
        {U'(', U')'}, {U'[', U']'}, {U'{', U'}'}, {U'<', U'>'}, {U'«', U'»'}, {U'‹', U'›'}};
    for (auto [open, close] : pairs) {
        if (c == open) return close;
        if (c == close) return open;
    }
    return c;
}

}  // namespace

double glyph_advance(FT_Face face, char32_t c, double size) {
    FT_Fixed advance = 0;
    // A null face measures 0, which width_of relies on for characters that no face prints. The
    // advance comes in font units: 1000 units in a face of 2000 per em at size 12 give 6 points.
    if (!face || FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<double>(advance) / face->units_per_EM * size;
}

// A small form of the bidirectional algorithm for one line without embeddings: letters take the
// level of their direction, numbers stand left to right inside a right-to-left stretch, and
// neutrals between two alike take theirs, else the paragraph's.
std::u32string display_order(std::u32string_view line) {
    const std::size_t n = line.size();
    std::vector<Strength> kinds(n);
    std::transform(line.begin(), line.end(), kinds.begin(), strength_of);
    bool rtl_paragraph = false;
    for (Strength kind : kinds)
        if (kind == Strength::Left || kind == Strength::Right) {
            rtl_paragraph = kind == Strength::Right;
            break;
        }
    // An empty line also leaves here, so the search for the highest level below has at least one
    // element.
    if (!rtl_paragraph && std::ranges::find(kinds, Strength::Right) == kinds.end()) return std::u32string(line);

    // Each character's direction for its neighbours: numbers go with the letters before them.
    std::vector<std::optional<bool>> right(n);  // none: neutral
    // Starts with the paragraph's direction, which a number takes when no letter stands before it.
    bool last_strong_right = rtl_paragraph;
    for (std::size_t i = 0; i < n; ++i) {
        if (kinds[i] == Strength::Left || kinds[i] == Strength::Right) last_strong_right = kinds[i] == Strength::Right;
        if (kinds[i] != Strength::Neutral) right[i] = kinds[i] == Strength::Number ? last_strong_right : kinds[i] == Strength::Right;
    }
    // Even levels read left to right, odd ones right to left.
    std::vector<int> levels(n);
    const int base = rtl_paragraph ? 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        switch (kinds[i]) {
            case Strength::Left: levels[i] = rtl_paragraph ? 2 : 0; break;
            case Strength::Right: levels[i] = 1; break;
            case Strength::Number: levels[i] = *right[i] || rtl_paragraph ? 2 : 0; break;
            case Strength::Neutral: {
                std::optional<bool> before, after;
                // Neutrals hold no direction, so both searches pass over them and a whole stretch
                // of neutrals gets one answer. At either end of the line the paragraph's direction
                // stands in.
                for (std::size_t j = i; j-- > 0 && !before;) before = right[j];
                for (std::size_t j = i + 1; j < n && !after; ++j) after = right[j];
                const bool b = before.value_or(rtl_paragraph), a = after.value_or(rtl_paragraph);
                levels[i] = a != b ? base : (a ? 1 : (rtl_paragraph ? 2 : 0));
                break;
            }
        }
    }
    std::u32string shown(line);
    for (std::size_t i = 0; i < n; ++i)
        if (levels[i] % 2 == 1) shown[i] = mirrored(shown[i]);
    const int highest = *std::ranges::max_element(levels);
    // Highest level first, so inner stretches are turned again with the outer one. With A and B as
    // Hebrew letters, "AB 12" has levels 1 1 1 2 2: level 2 gives "AB 21", then level 1 gives "12
    // BA", the number readable again.
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < n;) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < n && levels[end] >= level) ++end;
            std::reverse(shown.begin() + static_cast<std::ptrdiff_t>(i), shown.begin() + static_cast<std::ptrdiff_t>(end));
            // The levels move with their characters, otherwise the next lower pass would test the
            // wrong ones.
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i), levels.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return shown;
}

std::vector<SheetRun> sheet_runs(const FontLease& fonts, std::u32string_view line, double size) {
    std::vector<SheetRun> runs;
    for (char32_t c : display_order(line)) {
        FT_Face face = fonts.face_for(c);
        if (!face) continue;
        // A run ends wherever the face changes, so one face can come back in several runs of a
        // line.
        if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
        runs.back().glyphs.push_back({FT_Get_Char_Index(face, c), c, glyph_advance(face, c, size)});
    }
    return runs;
}

}  // namespace rundown_sheet
