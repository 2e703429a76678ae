// The text reader's syntax messages and positions, through json::parse (the value road's first
// step) and through a record read straight from text.
#include "json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs short JSON texts through json::parse and compares the whole outcome as one string: "ok "
// and the compact reprint when the text is read, or the error with its line and column. The table
// tests pair each text with that string; the nesting test calls json::parse itself, as it needs
// only success or the error. Expected positions follow from where the reader stops, so changing an
// input's length usually moves its expected column too.
std::string parse_outcome(std::string_view text) {
    auto value = json::parse(text);
    return value ? "ok " + json::print_compact(*value) : value.error();
}

struct SyntaxCase {
    // Built from a plain literal, which ends at its first NUL, so a case written that way can't
    // hold a NUL byte.
    std::string text;
    std::string expected;
};

TEST(TextReader, SyntaxErrorsCarryTheExactMessageAndPlace) {
    const SyntaxCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"[1, 2", "EOF while parsing a list at line 1 column 5"},
        {"{\"a\": 1", "EOF while parsing an object at line 1 column 7"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\": 1 \"b\": 2}", "expected `,` or `}` at line 1 column 9"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"nulx", "expected ident at line 1 column 4"},
        {"trve", "expected ident at line 1 column 3"},
        {"x", "expected value at line 1 column 1"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\": 1,}", "trailing comma at line 1 column 9"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 7"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.x", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"{1: 2}", "key must be a string at line 1 column 2"},
        {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"{}\n\n  x", "trailing characters at line 3 column 3"},
        {"[\n  1,\n  2\n  3]", "expected `,` or `]` at line 4 column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_outcome(c.text), c.expected) << c.text;
}

TEST(TextReader, ReadsEveryKindOfValue) {
    // Keys come back sorted, whatever their order in the text. 18446744073709551615 is the largest
    // unsigned 64-bit integer; one more is read as a double. An integer can't hold a negative
    // zero, so -0 prints as -0.0. Too small a number becomes 0.0, though too large a one is an
    // error.
    const SyntaxCase cases[] = {
        {" {\"b\": [true, false, null], \"a\": -5, \"c\": 1.5e3} ", "ok {\"a\":-5,\"b\":[true,false,null],\"c\":1500.0}"},
        {"\"\\u00e9\\uD83D\\uDE00\\/\\b\\f\\n\\r\\t\"", "ok \"é😀/\\b\\f\\n\\r\\t\""},
        {"18446744073709551615", "ok 18446744073709551615"},
        {"18446744073709551616", "ok 1.8446744073709552e+19"},
        {"-9223372036854775808", "ok -9223372036854775808"},
        {"-0", "ok -0.0"},
        {"-0.0", "ok -0.0"},
        {"1e-400", "ok 0.0"},
        {"[]", "ok []"},
        {"{}", "ok {}"},
        // A repeated key keeps its last value.
        {"{\"a\": 1, \"a\": 2}", "ok {\"a\":2}"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_outcome(c.text), c.expected) << c.text;
}

TEST(TextReader, NestingStopsAtTheLimit) {
    // 127 levels are the deepest accepted.
    std::string deep_ok = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(json::parse(deep_ok).has_value());
    // The brackets are balanced, so depth alone can fail this text, at its 128th `[`.
    std::string too_deep = std::string(128, '[') + std::string(128, ']');
    EXPECT_EQ(json::parse(too_deep).error(), "recursion limit exceeded at line 1 column 128");
    // Deep input of any size is refused without exhausting the stack.
    std::string huge(1'000'000, '[');
    EXPECT_EQ(json::parse(huge).error(), "recursion limit exceeded at line 1 column 128");
    std::string objects;
    for (int i = 0; i < 128; ++i) objects += "{\"a\":";
    // Each level is 5 bytes, so 127 of them fill 635 columns and the 128th `{` is column 636. The
    // missing ends don't matter, because the limit is met first.
    EXPECT_EQ(json::parse(objects).error(), "recursion limit exceeded at line 1 column 636");
}

// Strings and indents are read a block of bytes at a time: what ends or spoils one is found
// wherever it falls, before, inside or after a block.
TEST(TextReader, LongStringsAndIndentsAreReadByteForByte) {
    // Moving the byte through 40 offsets crosses the edges of 8, 16 and 32 byte blocks alike.
    for (std::size_t at = 0; at < 40; ++at) {
        const std::string before(at, 'a');
        // The opening quote is column 1 and the letters follow, so with none the tab is at column
        // 2.
        const auto column = std::to_string(at + 2);
        EXPECT_EQ(parse_outcome("\"" + before + "\tb\""),
                  "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " + column)
            << at;
        // Bad UTF-8 is reported at the closing quote, not at the bad byte: quote, letters, bad
        // byte, 20 more letters and the quote make at + 23. The b's are a separate string because
        // "\xffb" would be read as one longer hex escape.
        EXPECT_EQ(parse_outcome("\"" + before + "\xff" + std::string(20, 'b') + "\""),
                  "invalid unicode code point at line 1 column " + std::to_string(at + 23))
            << at;
        // The escape splits the string, and the two-byte character after it must still be read
        // whole.
        EXPECT_EQ(parse_outcome("\"" + before + "\\n" + std::string(20, 'b') + "é\""),
                  "ok \"" + before + "\\n" + std::string(20, 'b') + "é\"")
            << at;
        EXPECT_EQ(parse_outcome("\"" + before + "\""), "ok \"" + before + "\"") << at;
        // An indent of `at` spaces, then a tab or a stray byte.
        EXPECT_EQ(parse_outcome("[1,\n" + std::string(at, ' ') + "\t 2]"), "ok [1,2]") << at;
        EXPECT_EQ(parse_outcome("[1,\n" + std::string(at, ' ') + "x]"),
                  "expected value at line 2 column " + std::to_string(at + 1))
            << at;
        EXPECT_EQ(parse_outcome("[1\n" + std::string(at, ' ')), "EOF while parsing a list at line 2 column " + std::to_string(at)) << at;
    }
}

TEST(TextReader, ColumnsCountBytesOfTheLine) {
    // "é" is two bytes; the column counts bytes.
    EXPECT_EQ(parse_outcome("[\"é\" 1]"), "expected `,` or `]` at line 1 column 7");
    EXPECT_EQ(parse_outcome("[1,\r\n x]"), "expected value at line 2 column 2");
}

}  // namespace
