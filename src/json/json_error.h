#pragma once
// One reading error: its message and, for errors met while reading text, the place where the
// reader stopped. Errors raised inside a value (a missing field, a wrong variant) start without
// a place; the enclosing value gives them the reader's position when it sees them go by.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace json {

struct Error {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
    bool has_position = false;

    // The message as the user sees it: "… at line L column C" when it has a place.
    std::string text() const;
};

// What the reader met, as "invalid type" and "invalid value" messages name it.
namespace found {
inline constexpr std::string_view null = "null";
inline constexpr std::string_view sequence = "sequence";
inline constexpr std::string_view map = "map";
inline constexpr std::string_view unit_variant = "unit variant";
std::string boolean(bool value);
std::string unsigned_integer(std::uint64_t value);
std::string signed_integer(std::int64_t value);
std::string floating(double value);
std::string string(std::string_view text);
}  // namespace found

// The shapes every reading message takes.
std::string invalid_type(std::string_view found, std::string_view expected);
std::string invalid_value(std::string_view found, std::string_view expected);
std::string invalid_length(std::size_t count, std::string_view expected);
std::string missing_field(std::string_view name);
std::string duplicate_field(std::string_view name);
// "unknown variant `x`, expected `A`", "… `A` or `B`", "… one of `A`, `B`, `C`".
std::string unknown_variant(std::string_view name, const std::string_view* names, std::size_t count);

// The syntax messages of the text reader.
namespace syntax {
inline constexpr std::string_view eof_list = "EOF while parsing a list";
inline constexpr std::string_view eof_object = "EOF while parsing an object";
inline constexpr std::string_view eof_string = "EOF while parsing a string";
inline constexpr std::string_view eof_value = "EOF while parsing a value";
inline constexpr std::string_view expected_colon = "expected `:`";
inline constexpr std::string_view expected_list_comma_or_end = "expected `,` or `]`";
inline constexpr std::string_view expected_object_comma_or_end = "expected `,` or `}`";
inline constexpr std::string_view expected_ident = "expected ident";
inline constexpr std::string_view expected_value = "expected value";
inline constexpr std::string_view invalid_escape = "invalid escape";
inline constexpr std::string_view invalid_number = "invalid number";
inline constexpr std::string_view number_out_of_range = "number out of range";
inline constexpr std::string_view control_character =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr std::string_view key_must_be_string = "key must be a string";
inline constexpr std::string_view lone_leading_surrogate = "lone leading surrogate in hex escape";
inline constexpr std::string_view unexpected_end_of_hex_escape = "unexpected end of hex escape";
inline constexpr std::string_view invalid_unicode_code_point = "invalid unicode code point";
inline constexpr std::string_view trailing_comma = "trailing comma";
inline constexpr std::string_view trailing_characters = "trailing characters";
inline constexpr std::string_view recursion_limit = "recursion limit exceeded";
}  // namespace syntax

}  // namespace json
