#pragma once
// White space in the Unicode sense (names typed by people may hold no-break or ideographic
// spaces), for the rules that trim or test text "in the Unicode sense".
#include <string>
#include <string_view>
#include <vector>

namespace unicode_text {

// True for the code points with the Unicode White_Space property.
bool is_white_space(char32_t c);
// The text without Unicode white space at either end (invalid UTF-8 is never white space).
std::string_view trim(std::string_view text);
// The text without Unicode white space at its end.
std::string_view trim_end(std::string_view text);
// The byte length of the white-space code point the text starts with; 0 when it starts with
// anything else (or is empty).
std::size_t white_space_length(std::string_view text);
// True when the text holds nothing but Unicode white space.
bool is_blank(std::string_view text);
// The pieces between runs of Unicode white space, in order (an invalid byte is part of a word).
std::vector<std::string_view> words(std::string_view text);
// The text as code points; each byte of a broken sequence reads as U+FFFD.
std::u32string code_points(std::string_view text);
// The code point appended to `out` in UTF-8.
void append_utf8(std::string& out, char32_t c);
// The text split into Unicode scalar values (each as its UTF-8 bytes); invalid bytes stand alone.
std::vector<std::string_view> utf8_chars(std::string_view text);
// The text's first `most` bytes at most, never ending inside a character.
std::string_view head(std::string_view text, std::size_t most);

}  // namespace unicode_text
