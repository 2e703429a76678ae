/*
 * Turns the text of KORVANE_WINDOW_SIZE into a window size: it is split at the first x and each
 * side is read as a positive number. One bad side discards both.
 */
#include "window_options.h"

#include "base/unicode_text.h"
#include "platform/files.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace window_options {
namespace {

std::optional<float> read_dimension(std::string_view text) {
    text = unicode_text::trim(text);
    // from_chars accepts a leading minus but no plus, so one plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Any leftover character refuses the text: for "1x2x3" the second side is "2x3", where reading
    // stops at the x.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan" without an error.
    if (!std::isfinite(value) || value <= 0 || value > maximum_dimension) return std::nullopt;
    return value;
}

}  // namespace

Size initial_size(std::optional<std::string_view> value) {
    if (!value || !files::is_utf8(*value)) return default_size;
    auto x = value->find_first_of("xX");
    if (x == std::string_view::npos) return default_size;
    auto width = read_dimension(value->substr(0, x));
    auto height = read_dimension(value->substr(x + 1));
    if (!width || !height) return default_size;
    return {*width, *height};
}

Size initial_size_from_env() {
    const char* value = std::getenv("KORVANE_WINDOW_SIZE");
    return initial_size(value ? std::optional<std::string_view>(value) : std::nullopt);
}

}  // namespace window_options
