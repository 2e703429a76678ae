#pragma once
// The JSON text reader: a cursor over UTF-8 bytes that reads values the way records need them
// and stops at the first fault with the exact message and its place (line from 1, column = the
// bytes of that line before the place). Codecs call its primitives; `parse_any` builds a
// generic value from it. At most `max_depth - 1` (127) arrays and objects nest.
#include "json/json_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace json {

inline constexpr int max_depth = 128;

// A number as the reader found it: a non-negative integer, a negative integer or anything
// else as a 64-bit float.
struct Number {
    enum class Kind { unsigned_integer, signed_integer, floating } kind = Kind::unsigned_integer;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;

    std::string found() const;
};

class TextReader {
public:
    // A UTF-8 byte-order mark before the value is no part of it: editors on other systems write one.
    explicit TextReader(std::string_view text) : text_(without_byte_order_mark(text)) {}

    // ---- the cursor
    // Skips whitespace; the next byte, or -1 at the end.
    int peek_ws() {
        while (index_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[index_]);
            if (c > ' ' || (c != ' ' && c != '\n' && c != '\t' && c != '\r')) return c;
            ++index_;
            // Indented text: a line break is followed by a run of spaces, skipped a block at a time.
            if (c == '\n') skip_spaces();
        }
        return -1;
    }
    int peek() const { return index_ < text_.size() ? static_cast<unsigned char>(text_[index_]) : -1; }
    void eat() { ++index_; }
    std::size_t index() const { return index_; }

    // ---- errors: each records the error (the first one stays) and answers false
    bool fail_at_peek(std::string_view message);  // at the byte after the next one
    bool fail_here(std::string_view message);     // where the reader stands
    bool fail_unplaced(std::string message);      // placed later by the enclosing value
    // Gives an error without a place the reader's current place.
    void fix_position();
    // "invalid type: <what stands here>, expected <expected>"; reads over a scalar to name it.
    bool peek_invalid_type(std::string_view expected);
    const Error& error() const { return error_; }

    // ---- nesting
    // Called with the cursor on '[' or '{': refuses the 128th level.
    bool enter() {
        if (--remaining_depth_ == 0) return fail_at_peek(syntax::recursion_limit);
        return true;
    }
    void leave() { ++remaining_depth_; }

    // ---- scalars
    bool read_bool(bool& out);
    bool read_string(std::string& out);
    bool read_unit();                                        // null, expecting "unit"
    bool read_number(Number& out, std::string_view expected);  // any number
    // After the opening quote: the text of a string (a view valid until the next read).
    bool parse_str(std::string_view& out);
    // Checks the rest of an identifier such as "ull" after 'n'.
    bool parse_ident(std::string_view rest);

    // ---- arrays: `open_seq`, then `next_element` until it says no more, then `close_seq`.
    // open_seq: '[' opens (true, `opened` set); anything else is refused as an invalid type.
    bool open_seq(std::string_view expected);
    bool next_element(bool& first, bool& more);
    // Ends an array whose body ended with `ok`; places an unplaced error.
    bool close_seq(bool ok);

    // ---- objects
    bool open_map(std::string_view expected);
    // The next key, or `more` false at '}'.
    bool next_key(bool& first, bool& more, std::string_view& key);
    bool object_colon();
    bool close_map(bool ok);
    // Reads over any value without keeping it (no nesting limit applies), or, once
    // `check_ignored_values` was called, checks it as `parse_any` would and then drops it.
    bool ignore_value();
    void check_ignored_values() { check_ignored_ = true; }

    // ---- records: '[' or '{' opens (is_array tells which); anything else is a wrong type.
    bool open_record(std::string_view expected, bool& is_array);
    bool close_record(bool is_array, bool ok) { return is_array ? close_seq(ok) : close_map(ok); }

    // ---- generic values
    bool parse_any(nlohmann::json& out);

    // ---- long texts
    // From now on every string value (never a key) longer than `longest` bytes is read cut to
    // at most that, at the start of a character, and counted.
    void cut_texts_over(std::size_t longest) { longest_text_ = longest; }
    std::size_t texts_cut() const { return texts_cut_; }

    // Only whitespace may follow the top-level value.
    bool end();

private:
    std::string_view cut_to_longest(std::string_view text);
    static std::string_view without_byte_order_mark(std::string_view text) {
        return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    }
    void skip_spaces();
    bool parse_number(bool positive, Number& out);
    bool parse_long(bool positive, std::size_t start, Number& out);
    bool finish_float(std::size_t start, Number& out);
    bool parse_escape(std::string& out);
    bool parse_unicode_escape(std::string& out);
    bool decode_hex(std::uint16_t& out);
    bool ignore_integer();
    bool ignore_string();
    bool end_seq();
    bool end_map();
    bool open_container(char bracket, std::string_view expected);
    bool close_container(bool ok, bool ended);
    void set_error(std::string message, bool placed, std::size_t at);

    std::string_view text_;
    std::size_t index_ = 0;
    int remaining_depth_ = max_depth;
    Error error_;
    bool failed_ = false;
    bool check_ignored_ = false;
    std::size_t longest_text_ = SIZE_MAX;
    std::size_t texts_cut_ = 0;
    std::string scratch_;
    std::string frames_;  // open brackets while ignoring a value
};

}  // namespace json
