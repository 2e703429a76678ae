/*
 * Measures, shortens, wraps and filters text for the sheet, and writes durations. The fitting
 * functions decode UTF-8 to code points first, so a cut cannot split a character's bytes, and
 * encode again on the way out. Their widths all come from width_of, which takes its own font lease
 * for each measurement.
 */
#include "rundown_sheet/sheet_text.h"

#include "base/unicode_text.h"
#include "rundown_sheet/sheet_font.h"
#include "rundown_sheet/sheet_glyphs.h"

#include <fmt/format.h>

#include <algorithm>

namespace rundown_sheet {

namespace {

std::string sheet_utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) unicode_text::append_utf8(out, c);
    return out;
}

// Each character in the face that prints it; one that no face has takes no room.
double width_of(std::u32string_view text, double size) {
    // The sum does not depend on order, so the text is measured as it is read, without
    // display_order.
    auto font = sheet_font();
    double width = 0;
    for (char32_t c : text) width += glyph_advance(font.face_for(c), c, size);
    return width;
}

const std::u32string sheet_ellipsis = U"…";

// The longest leading run of `text` no wider than `max_width` (at least one character).
std::size_t fitting_prefix(std::u32string_view text, double size, double max_width) {
    std::size_t n = 0;
    while (n < text.size() && width_of(text.substr(0, n + 1), size) <= max_width) ++n;
    // At least 1 even when the first character is too wide: wrap_text erases this many characters
    // from the word and would loop forever on 0.
    return std::max<std::size_t>(n, 1);
}

bool is_space(char32_t c) { return unicode_text::is_white_space(c); }

}  // namespace

double text_width(std::string_view text, double size) { return width_of(unicode_text::code_points(text), size); }

std::string fit_text(std::string_view text, double size, double max_width) {
    const auto points = unicode_text::code_points(text);
    if (width_of(points, size) <= max_width) return std::string(text);
    // The ellipsis is measured along with each prefix. When not even one character fits beside it,
    // the result is the ellipsis alone, whatever its own width.
    std::size_t n = 0;
    while (n < points.size() && width_of(points.substr(0, n + 1) + sheet_ellipsis, size) <= max_width) ++n;
    return sheet_utf8(points.substr(0, n) + sheet_ellipsis);
}

std::vector<std::string> wrap_text(std::string_view text, double size, double max_width) {
    std::vector<std::string> lines;
    const auto points = unicode_text::code_points(text);
    std::size_t start = 0;
    // Start may equal the size: empty text, or text after a final line break, still makes one pass
    // and adds a blank line, which the trimming at the end removes.
    while (start <= points.size()) {
        std::size_t end = points.find(U'\n', start);
        if (end == std::u32string::npos) end = points.size();
        std::u32string line_in = points.substr(start, end - start);
        if (!line_in.empty() && line_in.back() == U'\r') line_in.pop_back();
        std::u32string line;
        bool any = false;
        std::size_t i = 0;
        while (i < line_in.size()) {
            while (i < line_in.size() && is_space(line_in[i])) ++i;
            std::size_t j = i;
            while (j < line_in.size() && !is_space(line_in[j])) ++j;
            // Only blanks were left on this input line.
            if (j == i) break;
            std::u32string word = line_in.substr(i, j - i);
            i = j;
            // Each pass places the word, ends the current line and tries again, or cuts the word.
            // With room for five equally wide characters, "ab cdefghi" gives "ab", "cdefg" and
            // "hi"; the next word may still join "hi".
            while (!word.empty()) {
                const std::u32string candidate = line.empty() ? word : line + U' ' + word;
                if (width_of(candidate, size) <= max_width) {
                    line = candidate;
                    word.clear();
                } else if (!line.empty()) {
                    lines.push_back(sheet_utf8(line));
                    any = true;
                    line.clear();
                } else {
                    // A word too wide for a line of its own is cut where it stops fitting.
                    const std::size_t n = fitting_prefix(word, size, max_width);
                    lines.push_back(sheet_utf8(word.substr(0, n)));
                    any = true;
                    word.erase(0, n);
                }
            }
        }
        if (!line.empty()) {
            // A blank line is added only for input without words. A last character too wide for
            // the line also leaves `line` empty, but `any` then shows that something was printed.
            lines.push_back(sheet_utf8(line));
        } else if (!any) {
            lines.emplace_back();
        }
        if (end == points.size()) break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::size_t lead = 0;
    while (lead < lines.size() && lines[lead].empty()) ++lead;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lead));
    return lines;
}

std::string font_safe_text(std::string_view text, std::size_t* dropped) {
    auto font = sheet_font();
    std::string out;
    for (char32_t c : unicode_text::code_points(text)) {
        if (c == U'\t') c = U' ';
        // Line breaks and spaces stay without asking for a glyph, since wrap_text needs them. The
        // count adds to what `dropped` already holds.
        if (c == U'\n' || c == U'\r' || c == U' ' || font.face_for(c))
            unicode_text::append_utf8(out, c);
        else if (dropped)
            ++*dropped;
    }
    return out;
}

// 45 gives "0:45", 3599 gives "59:59" and 3600 gives "1:00:00"; the leading part is not padded.
std::string duration_text(std::uint64_t seconds) {
    if (seconds < 3600) return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace rundown_sheet
