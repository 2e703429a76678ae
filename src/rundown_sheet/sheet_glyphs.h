#pragma once
// A line of sheet text as it prints: its characters in the order they stand on the line, in runs
// of one face each, every glyph with its advance. Right-to-left stretches (Hebrew, Arabic and
// the like) are turned round to read right to left, numbers in them still left to right; the
// letters are not shaped (Arabic prints in its unjoined forms).
#include "rundown_sheet/sheet_font.h"

#include <string>
#include <string_view>
#include <vector>

namespace rundown_sheet {

struct SheetGlyph {
    FT_UInt index = 0;
    char32_t character = 0;
    double advance = 0;  // in points
};

struct SheetRun {
    FT_Face face = nullptr;
    std::vector<SheetGlyph> glyphs;
};

// The advance of `c` in `face` at `size`, in points (font units, unhinted).
double glyph_advance(FT_Face face, char32_t c, double size);

// The characters of one line in display order: a paragraph that starts (its first letter) in
// a right-to-left script reads from the right, and every right-to-left stretch of a line reads
// right to left, brackets in it mirrored.
std::u32string display_order(std::u32string_view line);

// The line's runs, left to right; characters no face has are left out.
std::vector<SheetRun> sheet_runs(const FontLease& fonts, std::u32string_view line, double size);

}  // namespace rundown_sheet
