#include "show_format/show_list_rows.h"

#include "base/unicode_text.h"

#include <algorithm>

namespace show_format {

namespace {

std::string search_key(std::string_view search) { return lower_case(unicode_text::trim(search)); }

}  // namespace

std::string show_shape_glyph(const std::optional<ShowViews>& views) {
    if (!views) return {};
    return views->active == ShowOrientation::Portrait ? "▯" : "▭";
}

bool show_list_order(ShowListColumn column, bool reverse, const ShowListRow& a, const ShowListRow& b) {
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

std::vector<ShowListRow> show_list_rows(const std::vector<PreshowItem>& items,
                                        const std::vector<std::optional<std::filesystem::file_time_type>>& saved,
                                        ShowListFilter filter, std::string_view search, ShowListColumn column,
                                        bool reverse) {
    const auto key = search_key(search);
    std::vector<ShowListRow> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!listed_show_matches(filter, key, item.name, item.recurrence)) continue;
        ShowListRow row;
        row.name = item.name;
        row.shape_tip = item.views ? item.views->describe() : std::string();
        row.schedule = item.recurrence ? item.recurrence->describe() : "One-time";
        row.last_saved = i < saved.size() ? saved[i] : std::nullopt;
        row.shape = show_shape_glyph(item.views);
        row.index = item.index;
        row.colour = item.colour;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ShowListRow& a, const ShowListRow& b) { return show_list_order(column, reverse, a, b); });
    return rows;
}

const char* empty_show_list_hint(std::string_view search) {
    return search_key(search).empty() ? "No shows here." : "No shows match.";
}

}  // namespace show_format
