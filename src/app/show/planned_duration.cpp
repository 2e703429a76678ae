/*
 * Reads a typed length by one of two routes, picked by its last letter: a text ending in "m" holds
 * decimal minutes, while other texts hold up to three whole numbers split by colons, after a
 * closing "s" is dropped. Both work on a trimmed, lower-cased copy and stay within 32 bits. Too
 * many minutes are cut to the limit, whereas a colon form past it gives none.
 */
#include "app/show/planned_duration.h"

#include "base/unicode_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();

// Digits only, one leading "+" allowed, within 32 bits.
std::optional<std::uint32_t> whole_part(std::string_view text) {
    text = unicode_text::trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> minutes(std::string_view text) {
    text = unicode_text::trim(text);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as a negation so that "nan", which from_chars accepts, is refused along with zero
    // and negative numbers.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
    const double seconds = std::round(static_cast<double>(value) * 60.0);
    // Capped before the cast, because converting a double beyond the integer's range is undefined.
    return static_cast<std::uint32_t>(std::min<double>(seconds, static_cast<double>(most)));
}

}  // namespace

std::optional<std::uint32_t> parse_planned_duration(std::string_view typed) {
    std::string text{unicode_text::trim(typed)};
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!text.empty() && text.back() == 'm') return minutes(std::string_view(text).substr(0, text.size() - 1));
    std::string_view rest = text;
    if (!rest.empty() && rest.back() == 's') rest = unicode_text::trim(rest.substr(0, rest.size() - 1));
    std::vector<std::string_view> parts;
    // A text without a colon gives one part; "2:" gives "2" and an empty part, which whole_part
    // refuses.
    for (std::size_t start = 0;;) {
        const auto colon = rest.find(':', start);
        parts.push_back(rest.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (parts.size() > 3) return std::nullopt;
    std::uint64_t total = 0;
    for (auto part : parts) {
        const auto value = whole_part(part);
        // 71,582,788 * 60 is 4,294,967,280, the last multiple of 60 within 32 bits; adding the
        // part can still pass the limit, hence the second check.
        if (!value || total > 71'582'788) return std::nullopt;
        // "1:02:03" runs 1, 62, 3723. Parts may exceed 59, so "1:90" is 150.
        total = total * 60 + *value;
        if (total > most) return std::nullopt;
    }
    return static_cast<std::uint32_t>(total);
}

}  // namespace app
