/*
 * Supplies the show list's search key, shape glyphs, column order and empty-list hint. The hint
 * builds the same key as the search, so a search of blanks alone counts as no search in both.
 */
#include "show_format/show_list_rows.h"

#include "base/unicode_text.h"

#include <algorithm>

namespace show_format {

std::string show_list_search_key(std::string_view search) { return lower_case(unicode_text::trim(search)); }

std::string show_shape_glyph(const std::optional<ShowViews>& views) {
    if (!views) return {};
    const bool portrait = views->active == ShowOrientation::Portrait;
    const char* active = portrait ? "▯" : "▭";
    if (!views->landscape || !views->portrait) return active;
    return std::string(active) + (portrait ? "▭" : "▯");
}

bool show_list_order(ShowListColumn column, bool reverse, const ShowListRow& a, const ShowListRow& b) {
    // Swapping the operands, rather than negating the result, keeps equal rows unequal to neither
    // side: both directions answer false, as a sort's comparison must.
    const ShowListRow& first = reverse ? b : a;
    const ShowListRow& second = reverse ? a : b;
    switch (column) {
    case ShowListColumn::Name: return lower_case(first.name) < lower_case(second.name);
    case ShowListColumn::Shape: return first.shape < second.shape;
    case ShowListColumn::Schedule: return first.schedule < second.schedule;
    case ShowListColumn::LastSaved:
        // A row without a time is earlier than every row with one.
        if (!first.last_saved || !second.last_saved) return !first.last_saved && second.last_saved;
        return *first.last_saved < *second.last_saved;
    }
    return false;
}

const char* empty_show_list_hint(std::string_view search) {
    return show_list_search_key(search).empty() ? "No shows here." : "No shows match.";
}

}  // namespace show_format
