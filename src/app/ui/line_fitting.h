#pragma once
// A title's words laid out in lines no wider than its line width, measured by the caller (the
// Text tab's scaled preview and the stored words use the same code), and the warning for a word
// that can't fit on a line of its own or for a text with no words.
#include "app/ui/text_fit.h"

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Each paragraph (cut at line feeds) re-flowed: words added to a line while the line, a space
// and the word measure at most max(width, 1); a word is never split. Lines joined with "\n".
std::string wrap_words(std::string_view text, float width, const TextMeasure& measure);
std::optional<std::string> wide_word_warning(std::string_view text, float width, const TextMeasure& measure);

}  // namespace app
