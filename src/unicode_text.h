#pragma once
// Text rules that follow Unicode rather than ASCII: white space in the Unicode sense, and bytes
// read as UTF-8 with every invalid sequence replaced by U+FFFD.
#include <string>
#include <string_view>

namespace unicode_text {

// True for the code points with the Unicode White_Space property.
bool is_white_space(char32_t c);
// The text without Unicode white space at either end (invalid UTF-8 is never white space).
std::string_view trim(std::string_view text);
// True when the text holds nothing but Unicode white space.
bool is_blank(std::string_view text);
// The bytes as valid UTF-8: each invalid sequence becomes U+FFFD.
std::string lossy(std::string_view bytes);

}  // namespace unicode_text
