/*
 * Looks up tour event names and finds the pointer's area at a given moment.
 */
#include "show_records/tour.h"


namespace show {

namespace until {

Until identify_variant(std::string_view name) {
    const auto& names = json::Enum<Until>::names;
    // Position in `names` equals the enumerator's value, so both lists must keep one order.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        if (names[i] == name) return static_cast<Until>(i);
    return Until::unknown;
}

std::string_view name(Until event) { return json::variant_name(event); }

}  // namespace until

const std::string& Step::area_at(float seconds) const {
    const std::string* current = &area;
    // No early exit: the list need not be sorted by time.
    for (const Light& light : then)
        if (light.at <= seconds) current = &light.area;
    return *current;
}

}  // namespace show
