/*
 * Maps stored rundown names to the form shown, and finds free numbered names by counting up from
 * the size of the list.
 */
#include "app/cues/rundown_names.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// The digits after `prefix`, when the name is the prefix and one or more ASCII digits.
std::optional<std::string_view> numbered_suffix(std::string_view name, std::string_view prefix) {
    // A bare prefix is refused, so "Show " keeps its name while "Show 12" yields "12".
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    const auto digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return digits;
}

}  // namespace

std::string rundown_display_name(std::string_view name) {
    if (name == "Run of show") return "Rundown 1";
    for (std::string_view prefix : {"Show ", "Cue list "})
        if (auto digits = numbered_suffix(name, prefix)) return "Rundown " + std::string(*digits);
    return std::string(name);
}

std::string next_rundown_name(const std::vector<Rundown>& rundowns) {
    // Compares shown names, so a stored "Show 3" blocks "Rundown 3".
    auto taken = [&](const std::string& name) {
        return std::any_of(rundowns.begin(), rundowns.end(),
                           [&](const Rundown& r) { return rundown_display_name(r.name) == name; });
    };
    if (!taken("Rundown 1")) return "Rundown 1";
    // Gaps are not filled: with "Rundown 1" and "Rundown 3" the search starts at 3, finds it taken
    // and returns "Rundown 4".
    for (std::size_t n = rundowns.size() + 1;; ++n)
        if (auto name = fmt::format("Rundown {}", n); !taken(name)) return name;
}

std::string next_cue_name(const std::vector<Cue>& cues) {
    // Starting past the count usually hits at once; the loop ends because a finite list can't hold
    // every number.
    for (std::size_t n = cues.size() + 1;; ++n) {
        auto name = fmt::format("Cue {}", n);
        if (std::none_of(cues.begin(), cues.end(), [&](const Cue& c) { return c.name == name; })) return name;
    }
}

}  // namespace app
