/*
 * Reads JSON from a text in memory, moving one shared byte position, `index_`, forward as values
 * are taken. The typed readers peek at the next byte, consume it and hand over to the parse_
 * methods; a false result means that an error has been recorded, and the first one is kept. A
 * caller walks a container with open_seq or open_map, then next_element, or next_key and
 * object_colon, before each value, and at last close_seq or close_map, which also undoes enter()
 * and so must run after a failure too. parse_any builds a whole tree with these same calls, while
 * ignore_value passes over a value without building it unless `check_ignored_` is set.
 */
#include "json/text_reader.h"

#include "base/unicode_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace json {
namespace {

// Takes an int because peek() reports the end of input as a negative number, which then simply
// counts as no digit.
bool is_digit(int c) { return c >= '0' && c <= '9'; }

#if defined(__SSE2__)
// Bytes in one SSE2 register. Loops must check index_ + block <= size before a load, so that no
// byte past the end of the text is read.
constexpr std::size_t block = 16;

// Bit i set where byte i of the block stands for `wanted`.
unsigned bytes_equal(__m128i bytes, char wanted) {
    // A matching byte becomes 0xff and any other 0, and movemask gathers the top bit of each byte,
    // so the result uses only the low 16 bits.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(wanted))));
}

// Bit i set where byte i is a control character (below 0x20).
unsigned control_bytes(__m128i bytes) {
    // The unsigned maximum leaves 0x1f only where the byte was 0x1f or less: 0x09 becomes 0x1f and
    // matches, 0x41 stays and does not. A signed compare would take bytes from 0x80 up for
    // negative numbers and report UTF-8 text as control characters.
    const __m128i highest = _mm_set1_epi8(0x1f);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, highest), highest)));
}
#endif

// A strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF).
bool valid_utf8(std::string_view text) {
    // Unsigned bytes are needed here: with a signed char, bytes from 0x80 up would be negative and
    // pass the ASCII test below.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // Number of continuation bytes after the lead byte; it also picks the entry of `smallest`
        // that the result has to reach.
        int extra;
        std::uint32_t cp;
        if ((*p & 0xe0) == 0xc0) {
            extra = 1;
            cp = *p & 0x1f;
        } else if ((*p & 0xf0) == 0xe0) {
            extra = 2;
            cp = *p & 0x0f;
        } else if ((*p & 0xf8) == 0xf0) {
            extra = 3;
            cp = *p & 0x07;
        } else {
            return false;
        }
        // The sequence takes extra + 1 bytes, so one cut off by the end of the text fails here,
        // before p[k] could read past it.
        if (end - p <= extra) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[k] & 0x3f);
        }
        // Lowest code point that needs each length, indexed by `extra`. The bytes c0 80 decode to
        // 0, which is below smallest[1] = 0x80, so this overlong form is refused.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        p += extra + 1;
    }
    return true;
}

// Appends one code point as one to four bytes without checking it, so the caller must keep
// surrogates and values above 0x10ffff out. For 0xe9 the second branch gives 0xc0 | 3 = 0xc3 and
// 0x80 | 0x29 = 0xa9.
void push_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Returns -1 for a character that is no hex digit, which decode_hex tests for before it uses the
// value.
int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Describes the number for an "invalid type" message, reading the one member that `kind` says was
// filled in.
std::string Number::found() const {
    switch (kind) {
        case Kind::unsigned_integer: return found::unsigned_integer(u);
        case Kind::signed_integer: return found::signed_integer(i);
        case Kind::floating: return found::floating(f);
    }
    return {};
}

// ---- errors ---------------------------------------------------------------------------------

void TextReader::set_error(std::string message, bool placed, std::size_t at) {
    if (failed_) return;
    failed_ = true;
    error_.message = std::move(message);
    error_.has_position = placed;
    if (!placed) return;
    // fail_at_peek passes index_ + 1, which is one past the size when the input has ended; the
    // memchr below must not look that far.
    at = std::min(at, text_.size());
    std::size_t line_start = 0;
    std::size_t line = 1;
    const char* data = text_.data();
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', data + at - p))) != nullptr; ++p) {
        ++line;
        line_start = static_cast<std::size_t>(p - data) + 1;
    }
    error_.line = line;
    error_.column = at - line_start;
}

// For an error about the byte that was looked at but not consumed: the + 1 makes the column point
// at that byte. Once the byte has been consumed, fail_here gives the same place.
bool TextReader::fail_at_peek(std::string_view message) {
    set_error(std::string(message), true, index_ + 1);
    return false;
}

bool TextReader::fail_here(std::string_view message) {
    set_error(std::string(message), true, index_);
    return false;
}

// For an error whose place is not known yet; a later fix_position fills it in from wherever the
// reader stands by then.
bool TextReader::fail_unplaced(std::string message) {
    set_error(std::move(message), false, 0);
    return false;
}

void TextReader::fix_position() {
    if (!failed_ || error_.has_position) return;
    // set_error ignores calls while `failed_` is set, so the flag is dropped for a moment to let
    // the same message through again, now with a place.
    failed_ = false;
    set_error(std::move(error_.message), true, index_);
}

// Reports that a value of another type than `expected` was found. Scalars are consumed first, so
// that the message can name the value and the place lies behind it; a scalar that is itself
// malformed reports its own syntax error instead. Arrays and objects are named by kind only and
// stay unread. It returns false on each path, so callers can return its result directly.
bool TextReader::peek_invalid_type(std::string_view expected) {
    std::string what;
    int c = peek();
    if (c == 'n') {
        eat();
        if (!parse_ident("ull")) return false;
        what = found::null;
    } else if (c == 't') {
        eat();
        if (!parse_ident("rue")) return false;
        what = found::boolean(true);
    } else if (c == 'f') {
        eat();
        if (!parse_ident("alse")) return false;
        what = found::boolean(false);
    } else if (c == '-' || is_digit(c)) {
        if (c == '-') eat();
        Number number;
        if (!parse_number(c != '-', number)) return false;
        what = number.found();
    } else if (c == '"') {
        eat();
        std::string_view text;
        if (!parse_str(text)) return false;
        what = found::string(text);
    } else if (c == '[') {
        what = found::sequence;
    } else if (c == '{') {
        what = found::map;
    } else {
        return fail_at_peek(syntax::expected_value);
    }
    fail_unplaced(invalid_type(what, expected));
    fix_position();
    return false;
}

// ---- scalars --------------------------------------------------------------------------------

bool TextReader::parse_ident(std::string_view rest) {
    for (char expected : rest) {
        if (index_ >= text_.size()) return fail_here(syntax::eof_value);
        // The wrong byte is consumed as well, which makes the reported column point at it.
        if (text_[index_++] != expected) return fail_here(syntax::expected_ident);
    }
    return true;
}

// `out` is set before the rest of the word is checked, so it has a meaning only when the result is
// true.
bool TextReader::read_bool(bool& out) {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_value);
    if (c == 't') {
        eat();
        out = true;
        return parse_ident("rue");
    }
    if (c == 'f') {
        eat();
        out = false;
        return parse_ident("alse");
    }
    return peek_invalid_type("a boolean");
}

bool TextReader::read_string(std::string& out) {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_value);
    if (c != '"') return peek_invalid_type("a string");
    eat();
    std::string_view text;
    if (!parse_str(text)) return false;
    // The copy is needed because `text` may point into `scratch_`, which the next string with an
    // escape overwrites.
    out.assign(cut_to_longest(text));
    return true;
}

// Shortens a text whose byte size is above `longest_text_` and counts it in `texts_cut_`; a text
// of exactly that size stays whole. Object keys do not pass through here.
std::string_view TextReader::cut_to_longest(std::string_view text) {
    if (text.size() <= longest_text_) return text;
    ++texts_cut_;
    return unicode_text::head(text, longest_text_);
}

bool TextReader::read_unit() {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_value);
    if (c != 'n') return peek_invalid_type("unit");
    eat();
    return parse_ident("ull");
}

// Consumes a minus sign itself, because parse_number expects to start at the first digit and
// learns of the sign from its argument.
bool TextReader::read_number(Number& out, std::string_view expected) {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_value);
    if (c == '-') {
        eat();
        return parse_number(false, out);
    }
    if (is_digit(c)) return parse_number(true, out);
    return peek_invalid_type(expected);
}

// Gathers the digits in a 64-bit integer and changes to floating point only for a fraction, an
// exponent or a value the integer kinds cannot hold. `index_` must be at the first digit, with a
// minus sign, if there is one, directly before it.
bool TextReader::parse_number(bool positive, Number& out) {
    // finish_float converts the original characters again, so `start` has to take in the minus
    // sign.
    const std::size_t start = positive ? index_ : index_ - 1;
    if (index_ >= text_.size()) return fail_here(syntax::eof_value);
    char first = text_[index_++];
    std::uint64_t significand = 0;
    if (first == '0') {
        // A leading zero must stand alone: "0" and "0.5" pass, "01" fails at the 1.
        if (is_digit(peek())) return fail_at_peek(syntax::invalid_number);
    } else if (first >= '1' && first <= '9') {
        significand = static_cast<std::uint64_t>(first - '0');
        constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / 10;
        constexpr std::uint64_t last = std::numeric_limits<std::uint64_t>::max() % 10;
        while (is_digit(peek())) {
            auto digit = static_cast<std::uint64_t>(text_[index_] - '0');
            // Tests for overflow before multiplying. The largest value is 18446744073709551615, so
            // limit is 1844674407370955161 and last is 5: with significand at limit a next digit
            // of 5 still fits, while 6 sends the number to parse_long.
            if (significand > limit || (significand == limit && digit > last)) return parse_long(positive, start, out);
            significand = significand * 10 + digit;
            eat();
        }
    } else {
        return fail_here(syntax::invalid_number);
    }
    int c = peek();
    if (c == '.' || c == 'e' || c == 'E') return finish_float(start, out);
    if (positive) {
        out.kind = Number::Kind::unsigned_integer;
        out.u = significand;
    } else if (significand <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
        if (significand == 0) {
            // "-0" is a float, as every number that a negative integer cannot hold.
            out.kind = Number::Kind::floating;
            out.f = -0.0;
        } else {
            out.kind = Number::Kind::signed_integer;
            // The subtraction is done unsigned, where it wraps and cannot overflow. That makes
            // -9223372036854775808 work, whose magnitude 2^63 has no positive signed counterpart.
            out.i = static_cast<std::int64_t>(0 - significand);
        }
    } else {
        out.kind = Number::Kind::floating;
        out.f = -static_cast<double>(significand);
    }
    return true;
}

// Takes over when the integer part outgrows 64 bits: it passes over the remaining digits, and the
// value then comes from the text between `start` and the end, not from the digits gathered so far.
bool TextReader::parse_long(bool positive, std::size_t start, Number& out) {
    while (is_digit(peek())) eat();
    return finish_float(start, out);
}

// Checks the grammar of the optional fraction and exponent, then lets from_chars convert
// everything from `start` up to `index_`. The checks come first because from_chars accepts forms
// that JSON does not, such as "1." without a digit after the point.
bool TextReader::finish_float(std::size_t start, Number& out) {
    if (peek() == '.') {
        eat();
        bool any = false;
        while (is_digit(peek())) {
            eat();
            any = true;
        }
        if (!any) return fail_at_peek(peek() < 0 ? syntax::eof_value : syntax::invalid_number);
    }
    int c = peek();
    if (c == 'e' || c == 'E') {
        eat();
        c = peek();
        if (c == '+' || c == '-') eat();
        if (index_ >= text_.size()) return fail_here(syntax::eof_value);
        if (!is_digit(text_[index_++])) return fail_here(syntax::invalid_number);
        while (is_digit(peek())) eat();
    }
    const char* begin = text_.data() + start;
    const char* end = text_.data() + index_;
    double value = 0;
    auto result = std::from_chars(begin, end, value);
    // from_chars leaves `value` untouched and uses this one code both for too large and for too
    // small.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is an error; too small is zero. Find the decimal exponent of the first
        // significant digit to tell which.
        const char* p = begin + (*begin == '-' ? 1 : 0);
        long long integer_digits = 0;
        // Index of the first nonzero digit, counted without the point; -1 means that all digits
        // are zero.
        long long first_significant = -1;
        long long position = 0;
        for (; p < end && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                integer_digits = position;
                continue;
            }
            if (*p != '0' && first_significant < 0) first_significant = position;
            ++position;
        }
        // Without a decimal point the loop never set the count, and all the digits belong to the
        // integer part.
        if (std::find(begin, end, '.') == end) integer_digits = position;
        long long exponent = 0;
        if (p < end) {
            ++p;
            bool negative = *p == '-';
            if (*p == '+' || *p == '-') ++p;
            // The cap keeps a very long exponent from overflowing the sum; it is far beyond what a
            // double can hold either way.
            for (; p < end; ++p) exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1'000'000'000);
            if (negative) exponent = -exponent;
        }
        // The sum is positive when the value is 1 or more. "1e400" gives 1 - 0 + 400 = 401 and
        // fails; "0.001e-400" gives 1 - 3 - 400 = -402 and becomes zero.
        if (first_significant >= 0 && integer_digits - first_significant + exponent > 0) {
            return fail_here(syntax::number_out_of_range);
        }
        // Underflow keeps the sign, so "-1e-400" reads as -0.0.
        value = *begin == '-' ? -0.0 : 0.0;
    }
    out.kind = Number::Kind::floating;
    out.f = value;
    return true;
}

// Passes over a run of blanks only; tabs and line breaks stop it. It suits indented text, where
// such runs are long.
void TextReader::skip_spaces() {
#if defined(__SSE2__)
    const char* data = text_.data();
    while (index_ + block <= text_.size()) {
        const auto bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + index_));
        // ~ also sets the bits above the 16 that stand for bytes, and the mask clears them;
        // otherwise a block of nothing but blanks would never give 0.
        const unsigned others = ~bytes_equal(bytes, ' ') & 0xffffu;
        if (others != 0) {
            // The lowest set bit is the first byte that is not a blank, so `index_` ends up
            // exactly on it.
            index_ += static_cast<std::size_t>(__builtin_ctz(others));
            return;
        }
        index_ += block;
    }
#endif
    while (index_ < text_.size() && text_[index_] == ' ') ++index_;
}

// Reads a string whose opening quote has been consumed, through the closing quote. Without escapes
// `out` is a view straight into the input; with one, the text is put together in `scratch_` and
// `out` points there, so it holds only until the next string with an escape is parsed. Callers
// that need it longer must copy it.
bool TextReader::parse_str(std::string_view& out) {
    // Start of the run not yet copied to `scratch_`. For a\nb the run "a" is appended, then the
    // decoded newline, then `start` moves behind the escape, and "b" follows at the closing quote.
    std::size_t start = index_;
    const std::size_t size = text_.size();
    const char* data = text_.data();
    bool copied = false;
    unsigned char seen = 0;  // every byte or'ed in: plain ASCII needs no UTF-8 check
    for (;;) {
#if defined(__SSE2__)
        // Whole blocks up to the first quote, backslash or control character.
        while (index_ + block <= size) {
            const auto bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + index_));
            const unsigned stops = bytes_equal(bytes, '"') | bytes_equal(bytes, '\\') | control_bytes(bytes);
            // The top bit of each byte, which is set exactly for the bytes outside ASCII.
            const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
            if (stops == 0) {
                if (high != 0) seen |= 0x80;
                index_ += block;
                continue;
            }
            const auto at = static_cast<unsigned>(__builtin_ctz(stops));
            // Only bytes before the stop count: with at = 3 the mask is 7. Bytes behind it may
            // belong to other values and would cause a needless UTF-8 check.
            if ((high & ((1u << at) - 1)) != 0) seen |= 0x80;
            index_ += at;
            break;
        }
#endif
        // Finishes the last bytes that do not fill a block, and does all the work where SSE2 is
        // absent. After a stop found above it ends at once, on the same byte.
        while (index_ < size) {
            auto c = static_cast<unsigned char>(data[index_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            seen |= c;
            ++index_;
        }
        if (index_ == size) return fail_here(syntax::eof_string);
        char c = data[index_];
        if (c == '"') {
            std::string_view text;
            if (copied) {
                scratch_.append(data + start, index_ - start);
                text = scratch_;
            } else {
                text = std::string_view(data + start, index_ - start);
            }
            ++index_;
            // The check waits for the whole string, so the error is placed behind the closing
            // quote and not at the bad byte.
            if ((seen & 0x80 || copied) && !valid_utf8(text)) return fail_here(syntax::invalid_unicode_code_point);
            out = text;
            return true;
        }
        if (c == '\\') {
            if (!copied) {
                scratch_.clear();
                copied = true;
            }
            scratch_.append(data + start, index_ - start);
            ++index_;
            if (!parse_escape(scratch_)) return false;
            start = index_;
            continue;
        }
        ++index_;
        return fail_here(syntax::control_character);
    }
}

// Decodes the escape whose backslash the caller has consumed and appends the result to `out`.
bool TextReader::parse_escape(std::string& out) {
    if (index_ >= text_.size()) return fail_here(syntax::eof_string);
    char c = text_[index_++];
    switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': return parse_unicode_escape(out);
        default: return fail_here(syntax::invalid_escape);
    }
    return true;
}

// Reads exactly four hex digits at `index_`, which must not be past the end, or the unsigned
// subtraction below would wrap. All four are consumed even when one is bad, so the error lies
// behind the group.
bool TextReader::decode_hex(std::uint16_t& out) {
    if (text_.size() - index_ < 4) {
        index_ = text_.size();
        return fail_here(syntax::eof_string);
    }
    int value = 0;
    bool good = true;
    for (int k = 0; k < 4; ++k) {
        int digit = hex_digit_value(text_[index_ + k]);
        if (digit < 0) good = false;
        value = value * 16 + (digit < 0 ? 0 : digit);
    }
    index_ += 4;
    if (!good) return fail_here(syntax::invalid_escape);
    out = static_cast<std::uint16_t>(value);
    return true;
}

bool TextReader::parse_unicode_escape(std::string& out) {
    std::uint16_t n = 0;
    if (!decode_hex(n)) return false;
    if (n >= 0xdc00 && n <= 0xdfff) return fail_here(syntax::lone_leading_surrogate);
    if (n < 0xd800 || n > 0xdbff) {
        push_utf8(out, n);
        return true;
    }
    // A leading surrogate: a trailing one must follow as a second \u escape.
    if (index_ >= text_.size()) return fail_here(syntax::eof_string);
    if (text_[index_] != '\\') {
        ++index_;
        return fail_here(syntax::unexpected_end_of_hex_escape);
    }
    ++index_;
    if (index_ >= text_.size()) return fail_here(syntax::eof_string);
    if (text_[index_] != 'u') {
        ++index_;
        return fail_here(syntax::unexpected_end_of_hex_escape);
    }
    ++index_;
    std::uint16_t n2 = 0;
    if (!decode_hex(n2)) return false;
    if (n2 < 0xdc00 || n2 > 0xdfff) return fail_here(syntax::lone_leading_surrogate);
    push_utf8(out, ((static_cast<std::uint32_t>(n - 0xd800) << 10) | (n2 - 0xdc00)) + 0x10000);
    return true;
}

// ---- arrays and objects ---------------------------------------------------------------------

bool TextReader::open_container(char bracket, std::string_view expected) {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_value);
    if (c != bracket) return peek_invalid_type(expected);
    if (!enter()) return false;
    eat();
    return true;
}

// Pairs with the enter() of the opening call, so leave() runs whatever the outcome. `ok` tells
// whether the contents were read, `ended` whether the closing bracket was found; if either is
// false, an error still without a place gets the current one.
bool TextReader::close_container(bool ok, bool ended) {
    leave();
    if (!ok || !ended) {
        fix_position();
        return false;
    }
    return true;
}

bool TextReader::open_seq(std::string_view expected) { return open_container('[', expected); }

// Moves to the next element. `first` must start as true for each array and is cleared here, since
// only later elements need a comma before them. When `more` comes back false, the closing bracket
// is still unread and is left for end_seq.
bool TextReader::next_element(bool& first, bool& more) {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_list);
    if (c == ']') {
        more = false;
        return true;
    }
    if (first) {
        first = false;
        more = true;
        return true;
    }
    if (c != ',') return fail_at_peek(syntax::expected_list_comma_or_end);
    eat();
    c = peek_ws();
    // Separates [1,] from a missing value, so that the message can name the comma.
    if (c == ']') return fail_at_peek(syntax::trailing_comma);
    if (c < 0) return fail_at_peek(syntax::eof_value);
    more = true;
    return true;
}

// Consumes the closing bracket. A caller that stopped before the last element is standing at a
// comma here, and that fails too.
bool TextReader::end_seq() {
    int c = peek_ws();
    if (c == ']') {
        eat();
        return true;
    }
    if (c == ',') {
        eat();
        return fail_at_peek(peek_ws() == ']' ? syntax::trailing_comma : syntax::trailing_characters);
    }
    if (c < 0) return fail_at_peek(syntax::eof_list);
    return fail_at_peek(syntax::trailing_characters);
}

bool TextReader::close_seq(bool ok) {
    // The closing bracket is looked for even after an error: an error without a place gets
    // the place after it, as the user would point at it.
    bool ended = end_seq();
    return close_container(ok, ended);
}

bool TextReader::open_map(std::string_view expected) { return open_container('{', expected); }

// The object counterpart of next_element: it leaves the closing brace for end_map. `key` is a view
// from parse_str, so it must be used or copied before another string is parsed.
bool TextReader::next_key(bool& first, bool& more, std::string_view& key) {
    int c = peek_ws();
    if (c == '}') {
        more = false;
        return true;
    }
    if (c == ',' && !first) {
        eat();
        c = peek_ws();
    } else if (c >= 0) {
        if (!first) return fail_at_peek(syntax::expected_object_comma_or_end);
        // A comma directly after the opening brace also comes this way and then fails below, as it
        // is no quote.
        first = false;
    } else {
        return fail_at_peek(syntax::eof_object);
    }
    if (c == '"') {
        eat();
        more = true;
        return parse_str(key);
    }
    if (c == '}') return fail_at_peek(syntax::trailing_comma);
    if (c < 0) return fail_at_peek(syntax::eof_value);
    return fail_at_peek(syntax::key_must_be_string);
}

bool TextReader::object_colon() {
    int c = peek_ws();
    if (c == ':') {
        eat();
        return true;
    }
    if (c < 0) return fail_at_peek(syntax::eof_object);
    return fail_at_peek(syntax::expected_colon);
}

bool TextReader::end_map() {
    int c = peek_ws();
    if (c == '}') {
        eat();
        return true;
    }
    if (c == ',') return fail_at_peek(syntax::trailing_comma);
    if (c < 0) return fail_at_peek(syntax::eof_object);
    return fail_at_peek(syntax::trailing_characters);
}

bool TextReader::close_map(bool ok) {
    bool ended = end_map();
    return close_container(ok, ended);
}

// Opens a value that may be written as an array or as an object. `is_array` tells the caller which
// of the two walks, and which closing call, has to follow.
bool TextReader::open_record(std::string_view expected, bool& is_array) {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_value);
    if (c != '[' && c != '{') return peek_invalid_type(expected);
    if (!enter()) return false;
    eat();
    is_array = c == '[';
    return true;
}

// ---- skipping -------------------------------------------------------------------------------

bool TextReader::ignore_integer() {
    // At the end of input the zero character stands in; it is no digit, so the case falls through
    // to the invalid number error.
    char c = index_ < text_.size() ? text_[index_++] : '\0';
    if (index_ > text_.size()) index_ = text_.size();
    if (c == '0') {
        if (is_digit(peek())) return fail_at_peek(syntax::invalid_number);
    } else if (c >= '1' && c <= '9') {
        while (is_digit(peek())) eat();
    } else {
        return fail_here(syntax::invalid_number);
    }
    if (peek() == '.') {
        eat();
        bool any = false;
        while (is_digit(peek())) {
            eat();
            any = true;
        }
        if (!any) return fail_at_peek(syntax::invalid_number);
    }
    if (peek() == 'e' || peek() == 'E') {
        eat();
        if (peek() == '+' || peek() == '-') eat();
        char d = index_ < text_.size() ? text_[index_++] : '\0';
        if (!is_digit(d)) return fail_here(syntax::invalid_number);
        while (is_digit(peek())) eat();
    }
    return true;
}

// Finds the end of a string without copying. Escapes are checked for form only: surrogate pairing
// and UTF-8 are left to parse_str.
bool TextReader::ignore_string() {
    const std::size_t size = text_.size();
    for (;;) {
        while (index_ < size) {
            auto c = static_cast<unsigned char>(text_[index_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++index_;
        }
        if (index_ == size) return fail_here(syntax::eof_string);
        char c = text_[index_];
        if (c == '"') {
            ++index_;
            return true;
        }
        if (c == '\\') {
            ++index_;
            if (index_ >= size) return fail_here(syntax::eof_string);
            // strchr also finds the terminating zero of its list, so a zero byte after the
            // backslash needs the test of its own below.
            char e = text_[index_++];
            if (e == 'u') {
                std::uint16_t ignored;
                if (!decode_hex(ignored)) return false;
            } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                return fail_here(syntax::invalid_escape);
            }
            continue;
        }
        ++index_;
        return fail_here(syntax::control_character);
    }
}

bool TextReader::ignore_value() {
    // The strict way parses in full and drops the result, so a skipped value has to meet the same
    // rules as one that is read.
    if (check_ignored_) {
        nlohmann::json checked;
        return parse_any(checked);
    }
    // Open containers are kept in `frames_` and not on the call stack, so deep nesting costs no
    // recursion. `enclosing` holds the innermost one and `frames_` those around it: inside [{ the
    // stack is "[" and enclosing is '{'.
    frames_.clear();
    char enclosing = 0;
    for (;;) {
        int c = peek_ws();
        if (c < 0) return fail_at_peek(syntax::eof_value);
        char frame = 0;
        switch (c) {
            case 'n': eat(); if (!parse_ident("ull")) return false; break;
            case 't': eat(); if (!parse_ident("rue")) return false; break;
            case 'f': eat(); if (!parse_ident("alse")) return false; break;
            case '-': eat(); if (!ignore_integer()) return false; break;
            case '"': eat(); if (!ignore_string()) return false; break;
            case '[':
            case '{':
                if (enclosing) frames_ += enclosing;
                enclosing = 0;
                eat();
                frame = static_cast<char>(c);
                break;
            default:
                if (is_digit(c)) {
                    if (!ignore_integer()) return false;
                    break;
                }
                return fail_at_peek(syntax::expected_value);
        }
        // False directly after an opening bracket, where a comma is not allowed but a first
        // element or a closing bracket is; true once a value has been completed.
        bool accept_comma;
        if (frame) {
            accept_comma = false;
        } else if (enclosing) {
            frame = enclosing;
            enclosing = 0;
            accept_comma = true;
        } else if (!frames_.empty()) {
            frame = frames_.back();
            frames_.pop_back();
            accept_comma = true;
        } else {
            return true;
        }
        // One value can end several containers, so closing brackets are taken in a row: in [[1],2]
        // the 1 is followed by ] which brings back the outer '[', and then by the comma that leads
        // to the 2. The skip is complete when a bracket closes and `frames_` is empty.
        for (;;) {
            c = peek_ws();
            if (c == ',' && accept_comma) {
                eat();
                break;
            }
            if ((c == ']' && frame == '[') || (c == '}' && frame == '{')) {
                eat();
                if (frames_.empty()) return true;
                frame = frames_.back();
                frames_.pop_back();
                accept_comma = true;
                continue;
            }
            if (c < 0) return fail_at_peek(frame == '[' ? syntax::eof_list : syntax::eof_object);
            if (accept_comma) {
                return fail_at_peek(frame == '[' ? syntax::expected_list_comma_or_end
                                                 : syntax::expected_object_comma_or_end);
            }
            break;
        }
        // In an object the key and colon are consumed here, so the outer loop always starts at a
        // value.
        if (frame == '{') {
            c = peek_ws();
            if (c == '"') {
                eat();
            } else if (c < 0) {
                return fail_at_peek(syntax::eof_object);
            } else {
                return fail_at_peek(syntax::key_must_be_string);
            }
            if (!ignore_string()) return false;
            if (!object_colon()) return false;
        }
        enclosing = frame;
    }
}

// ---- generic values -------------------------------------------------------------------------

bool TextReader::parse_any(nlohmann::json& out) {
    int c = peek_ws();
    if (c < 0) return fail_at_peek(syntax::eof_value);
    bool ok = true;
    switch (c) {
        case 'n':
            eat();
            ok = parse_ident("ull");
            out = nullptr;
            break;
        case 't':
            eat();
            ok = parse_ident("rue");
            out = true;
            break;
        case 'f':
            eat();
            ok = parse_ident("alse");
            out = false;
            break;
        case '"': {
            eat();
            std::string_view text;
            ok = parse_str(text);
            if (ok) out = std::string(cut_to_longest(text));
            break;
        }
        case '[': {
            if (!enter()) return false;
            eat();
            out = nlohmann::json::array();
            auto& elements = out.get_ref<nlohmann::json::array_t&>();
            bool first = true;
            bool more = false;
            while (ok && (ok = next_element(first, more)) && more) {
                elements.emplace_back();
                // The nested call fills the new element in place; this array does not grow until
                // it returns, so the reference stays valid.
                ok = parse_any(elements.back());
            }
            // Runs for failed elements too, because the enter() above must be matched by leave().
            return close_seq(ok);
        }
        case '{': {
            if (!enter()) return false;
            eat();
            out = nlohmann::json::object();
            auto& members = out.get_ref<nlohmann::json::object_t&>();
            bool first = true;
            bool more = false;
            std::string_view key;
            std::string name;
            while (ok && (ok = next_key(first, more, key)) && more) {
                // The key has to be copied before the member is parsed: `key` may point into
                // `scratch_`, and a string in the member can overwrite that.
                name.assign(key);
                if (!(ok = object_colon())) break;
                nlohmann::json member;
                if (!(ok = parse_any(member))) break;
                // A repeated key keeps its last value.
                members.insert_or_assign(name, std::move(member));
            }
            return close_map(ok);
        }
        default: {
            if (c != '-' && !is_digit(c)) return fail_at_peek(syntax::expected_value);
            if (c == '-') eat();
            Number number;
            ok = parse_number(c != '-', number);
            if (ok) {
                switch (number.kind) {
                    // Each kind is stored as its own type, so 64-bit integers stay exact and do
                    // not pass through a double.
                    case Number::Kind::unsigned_integer: out = number.u; break;
                    case Number::Kind::signed_integer: out = number.i; break;
                    case Number::Kind::floating: out = number.f; break;
                }
            }
        }
    }
    if (!ok) fix_position();
    return ok;
}

// Call it after the outermost value: whatever peek_ws() still finds is reported as trailing
// characters.
bool TextReader::end() {
    if (peek_ws() >= 0) return fail_at_peek(syntax::trailing_characters);
    return true;
}

}  // namespace json
