#pragma once
// Line splitting, trimming and lossy UTF-8 for reading other programs' text files (logs, ini).
#include <string>
#include <string_view>
#include <vector>

namespace text_lines {

// The lines of a text: split at line feeds, a carriage return before a line feed dropped, and
// no empty last line after a final line feed (an empty text has no lines).
std::vector<std::string_view> split(std::string_view text);

// The text without surrounding white space.
std::string_view trim(std::string_view text);

// Every occurrence of `from` replaced by `to`, left to right; replacements are not searched again.
void replace_all(std::string& text, std::string_view from, std::string_view to);

// The bytes as UTF-8 with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace text_lines
