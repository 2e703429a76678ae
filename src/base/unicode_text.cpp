/*
 * Reads UTF-8 one sequence at a time to trim, split, test and cut text by code point rather than
 * by byte. The white-space functions and code_points share one strict decoder, and a sequence it
 * refuses counts as ordinary text, never as a space. Functions that return views point into the
 * caller's text, which must outlive them.
 */
#include "unicode_text.h"

#include <cstdint>
#include <optional>

namespace unicode_text {
namespace {

// A code point and the number of bytes it took, so callers know how far to advance.
struct Decoded {
    char32_t code;
    std::size_t length;
};

// Decodes one well-formed UTF-8 sequence at the start of text; none when it is not one.
std::optional<Decoded> decode(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto b0 = static_cast<std::uint8_t>(text[0]);
    if (b0 < 0x80) return Decoded{b0, 1};
    std::size_t length;
    char32_t code;
    char32_t minimum;
    // The lead byte gives the length, its own payload bits and the smallest code point that needs
    // that length. C2 A0 starts with 0x02 and ends as 0xA0, the no-break space.
    if ((b0 & 0xe0) == 0xc0) length = 2, code = b0 & 0x1f, minimum = 0x80;
    else if ((b0 & 0xf0) == 0xe0) length = 3, code = b0 & 0x0f, minimum = 0x800;
    else if ((b0 & 0xf8) == 0xf0) length = 4, code = b0 & 0x07, minimum = 0x10000;
    else return std::nullopt;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        auto b = static_cast<std::uint8_t>(text[i]);
        if ((b & 0xc0) != 0x80) return std::nullopt;
        code = (code << 6) | (b & 0x3f);
    }
    // Refuses overlong forms, surrogates and values past the Unicode limit. C0 A0 would decode to
    // 0x20, but that is below 0x80, so it does not pass for a space.
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return std::nullopt;
    return Decoded{code, length};
}

// The byte length a UTF-8 lead byte announces; 1 for a byte that leads nothing.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
           c == 0x3000;
}

// The 0 for "no space here" is also what stops the loop in trim.
std::size_t white_space_length(std::string_view text) {
    const auto d = decode(text);
    return d && is_white_space(d->code) ? d->length : 0;
}

std::string_view trim(std::string_view text) {
    while (const auto length = white_space_length(text)) text.remove_prefix(length);
    return trim_end(text);
}

std::string_view trim_end(std::string_view text) {
    // Find the start of the last sequence and test it.
    while (!text.empty()) {
        // Steps back over at most three continuation bytes, since a sequence has no more than four
        // bytes.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 && (static_cast<std::uint8_t>(text[start]) & 0xc0) == 0x80)
            --start;
        auto d = decode(text.substr(start));
        // The sequence must reach exactly to the end. In 61 20 80 the walk stops at the 20, which
        // decodes as a one-byte space, but two bytes remain, so the stray 80 ends the trimming.
        if (!d || d->length != text.size() - start || !is_white_space(d->code)) break;
        text.remove_suffix(d->length);
    }
    return text;
}

bool is_blank(std::string_view text) { return trim(text).empty(); }

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    // npos means that no word is open. For " ab c" a word opens at 1, closes at 3 as "ab", and
    // another opens at 4.
    std::size_t start = std::string_view::npos;
    for (std::size_t at = 0; at < text.size();) {
        const auto d = decode(text.substr(at));
        // An undecodable byte advances by one and opens or continues a word.
        const std::size_t length = d ? d->length : 1;
        if (d && is_white_space(d->code)) {
            if (start != std::string_view::npos) out.push_back(text.substr(start, at - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = at;
        }
        at += length;
    }
    // A word that runs to the end of the text has no space after it to close it.
    if (start != std::string_view::npos) out.push_back(text.substr(start));
    return out;
}

// Each continuation byte carries six bits and the lead byte the rest: U+20AC becomes E2 82 AC. The
// branches choose by size alone, so the caller passes a valid code point.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string code_points(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        const auto decoded = decode(text);
        out.push_back(decoded ? decoded->code : U'\uFFFD');
        // Only one byte is skipped after a failure, so a cut-off E2 82 yields two U+FFFD, one for
        // each byte.
        text.remove_prefix(decoded ? decoded->length : 1);
    }
    return out;
}

std::string_view head(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    // text[end] is the first byte left out. While that is a continuation byte, the cut lies inside
    // a character and moves back: "aé" is 61 C3 A9, and with most = 2 the cut moves from 2 to 1,
    // leaving "a".
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::vector<std::string_view> utf8_chars(std::string_view text) {
    std::vector<std::string_view> chars;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = sequence_length(static_cast<unsigned char>(text[i]));
        // The bounds test comes first, because the loop below reads up to text[i + n - 1].
        bool valid = i + n <= text.size();
        for (std::size_t k = 1; valid && k < n; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // Just the lead byte stands alone; the bytes after it are looked at again in the next
        // pass.
        if (!valid) n = 1;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

}  // namespace unicode_text
