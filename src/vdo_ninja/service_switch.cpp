/*
 * Reads one environment variable and compares its whole text, trimmed and lower-cased, with two
 * accepted names.
 */
#include "vdo_ninja/service_switch.h"

#include "vdo_ninja/addresses.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace vdo_ninja {

bool plain_vdo_ninja_requested_by(std::optional<std::string_view> value) {
    if (!value) return false;
    // isspace and tolower are undefined for negative values, which bytes outside ASCII can be as
    // plain char, hence the casts. " VDOninja " ends up as "vdoninja" and matches.
    std::string_view text = *value;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "vdoninja" || lower == addresses::public_host;
}

bool plain_vdo_ninja_requested() {
    const char* value = std::getenv("KORVANE_GUEST_SERVICE");
    return plain_vdo_ninja_requested_by(value ? std::optional<std::string_view>(value) : std::nullopt);
}

}  // namespace vdo_ninja
