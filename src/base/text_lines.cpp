/*
 * Splits, trims, repairs and rewrites text held as plain bytes. Splitting and trimming return
 * views into the caller's text, which must outlive them, while repair and replacement build a new
 * string.
 */
#include "text_lines.h"

#include <algorithm>
#include <utility>

namespace text_lines {

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> lines;
    // "a\r\n\nb" gives "a", "" and "b". After a final line feed the rest is empty, which ends the
    // loop without another line.
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // A carriage return at the very end of the text, with no line feed after it, stays in the
        // line.
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // Some non-blank character exists by now, so the second search finds one too: for "  ab "
    // first is 2, the last is 3, and the length is 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string lossy_utf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // Stays 0 for a stray continuation byte or a lead byte of 0xF8 and up, which makes the
        // sequence invalid at once.
        size_t extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
        size_t k = 1;
        bool ok = extra > 0;
        for (; ok && k <= extra; ++k) {
            if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        // The smallest code point that needs each length. A longer spelling of a smaller one is
        // refused: C0 80 decodes to 0, below 0x80.
        static constexpr char32_t min_for[] = {0, 0x80, 0x800, 0x10000};
        if (ok && cp >= min_for[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            out.append(bytes.substr(i, extra + 1));
            i += extra + 1;
        } else {
            // One replacement per maximal bad prefix, as the usual decoders do.
            out.append(replacement);
            // After a break, k is the number of bytes that fitted. For E2 82 41 the third byte
            // fails at k = 2, so E2 82 becomes one replacement and the 41 is read afresh as "A".
            i += ok ? extra + 1 : std::max<size_t>(k, 1);
        }
    }
    return out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position without moving start, so the loop below would not
    // end.
    if (from.empty()) return;
    std::string out;
    std::size_t start = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start);
    // The text stays untouched until here, so `from` and `to` may be views into it.
    text = std::move(out);
}

}  // namespace text_lines
