/*
 * Builds the wording of reading errors. The functions in `found` phrase what the reader met, the
 * shape functions set such a phrase beside what was expected, and Error::text adds the place when
 * there is one. Each returns a new string and keeps no state.
 */
#include "json/json_error.h"

#include "json/number_text.h"

#include <fmt/format.h>

namespace json {

// Without has_position, line and column hold no real place, so they stay out of the text.
std::string Error::text() const {
    if (!has_position) return message;
    return fmt::format("{} at line {} column {}", message, line, column);
}

namespace found {

std::string boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

std::string unsigned_integer(std::uint64_t value) { return fmt::format("integer `{}`", value); }

std::string signed_integer(std::int64_t value) { return fmt::format("integer `{}`", value); }

// Uses the writers' number form, so 20 is named as floating point `20.0` and a value that is not
// finite as `null`.
std::string floating(double value) {
    std::string text = "floating point `";
    append_f64(text, value);
    text += '`';
    return text;
}

// A text in double quotes with quotes, backslashes and control characters escaped, so that a
// message stays on one line whatever the text held.
std::string string(std::string_view text) {
    std::string out = "string \"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case 0: out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else if (c == 0xc2 && i + 1 < text.size() &&
                           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                           static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(text[i + 1]));
                    ++i;
                } else {
                    // Other bytes pass unchanged, which keeps multi-byte characters whole.
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace found

std::string invalid_type(std::string_view found, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found, expected);
}

std::string invalid_value(std::string_view found, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", found, expected);
}

std::string invalid_length(std::size_t count, std::string_view expected) {
    return fmt::format("invalid length {}, expected {}", count, expected);
}

std::string missing_field(std::string_view name) { return fmt::format("missing field `{}`", name); }

std::string duplicate_field(std::string_view name) { return fmt::format("duplicate field `{}`", name); }

// `names` must hold at least `count` entries; it is not read when `count` is 0.
std::string unknown_variant(std::string_view name, const std::string_view* names, std::size_t count) {
    std::string text = fmt::format("unknown variant `{}`, ", name);
    if (count == 0) {
        text += "there are no variants";
    } else if (count == 1) {
        text += fmt::format("expected `{}`", names[0]);
    } else if (count == 2) {
        text += fmt::format("expected `{}` or `{}`", names[0], names[1]);
    } else {
        text += "expected one of ";
        for (std::size_t i = 0; i < count; ++i) text += fmt::format("{}`{}`", i ? ", " : "", names[i]);
    }
    return text;
}

}  // namespace json
