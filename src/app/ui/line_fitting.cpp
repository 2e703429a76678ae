/*
 * Breaks text into lines greedily with the caller's measure, and finds the widest single word to
 * warn when no break can make it fit. Both functions raise the width to at least 1, so they judge
 * by the same limit.
 */
#include "app/ui/line_fitting.h"

#include "base/unicode_text.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <vector>

namespace app {

std::string wrap_words(std::string_view text, float width, const TextMeasure& measure) {
    const float limit = std::max(width, 1.0f);
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const auto end = text.find('\n', from);
        const auto paragraph = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        std::string line;
        for (const auto word : unicode_text::words(paragraph)) {
            // A line's first word goes in unmeasured, so one wider than the limit stands alone
            // instead of being split.
            if (line.empty()) {
                line = word;
                continue;
            }
            std::string candidate = line + " " + std::string(word);
            // At 10 per character and a limit of 50, "ab cd ef" becomes "ab cd" (50) and "ef".
            if (measure(candidate) <= limit) {
                line = std::move(candidate);
            } else {
                lines.push_back(std::move(line));
                line = word;
            }
        }
        // Pushed even when empty, so "a", a blank line and "b" stay three lines.
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
    return fmt::format("{}", fmt::join(lines, "\n"));
}

std::optional<std::string> wide_word_warning(std::string_view text, float width, const TextMeasure& measure) {
    if (unicode_text::is_blank(text)) return std::string("No text yet — this shot will render nothing.");
    std::string_view widest;
    float widest_measure = -1;
    for (const auto word : unicode_text::words(text)) {
        const float w = measure(word);
        if (w >= widest_measure) widest = word, widest_measure = w;
    }
    if (widest_measure <= std::max(width, 1.0f)) return std::nullopt;
    return fmt::format("\"{}\" is wider than the line on its own — it will run past the edge rather than be split. A "
                       "smaller size or a wider line fixes it.",
                       widest);
}

}  // namespace app
