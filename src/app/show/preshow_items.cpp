/*
 * Makes the Pre-show list in two stages: saved shows and their summaries become items, then items
 * are filtered into display rows and sorted. An item keeps its show's index, so the recorded time
 * can be looked up by it wherever filtering and sorting put the row. The filtering is a resumable
 * step, with the position held by the caller between calls.
 */
#include "app/show/preshow_items.h"

#include "app/show/show_form.h"

#include <algorithm>
#include <system_error>

namespace app {

std::vector<show_format::PreshowItem> show_list_rows(const std::vector<show_format::SavedShow>& shows,
                                                     show_format::ShowSummaries& summaries, std::size_t first) {
    std::vector<show_format::PreshowItem> items;
    for (std::size_t i = 0; i < shows.size(); ++i) {
        const auto summary = summaries.summary(shows[i].path);
        show_format::PreshowItem item;
        item.name = shows[i].name;
        // With `first` at 10, the third show gets index 12.
        item.index = first + i;
        item.colour = show_colour_number(summary ? summary->color : std::nullopt, shows[i].name);
        if (summary) {
            item.recurrence = summary->recurrence;
            item.views = summary->views;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<std::filesystem::file_time_type> saved_time_of(const std::vector<show_format::SavedShow>& shows,
                                                             std::size_t index) {
    if (index >= shows.size()) return std::nullopt;
    // With an error code the call doesn't throw, so a file deleted since it was listed simply has
    // no time.
    std::error_code ec;
    const auto at = std::filesystem::last_write_time(shows[index].path, ec);
    if (ec) return std::nullopt;
    return at;
}

std::optional<show_format::ShowListRow> preshow_list_row(std::span<const show_format::PreshowItem> items,
                                                         std::size_t& next, show_format::ShowListFilter filter,
                                                         std::string_view search, const RecordedTime& recorded) {
    // Made anew on each call, so a caller stepping through the items must pass the same filter and
    // search throughout.
    const auto key = show_format::show_list_search_key(search);
    for (; next < items.size(); ++next) {
        const auto& item = items[next];
        if (!show_format::listed_show_matches(filter, key, item.name, item.recurrence)) continue;
        // The return below skips the loop's own increment; without this step the next call would
        // give the same item again, and preshow_list_rows would never end.
        ++next;
        show_format::ShowListRow row;
        row.name = item.name;
        row.shape_tip = item.views ? item.views->describe() : std::string();
        // An item without a summary has no recurrence either, so it also reads "One-time".
        row.schedule = item.recurrence ? item.recurrence->describe() : "One-time";
        if (recorded) row.last_saved = recorded(item.index);
        row.shape = show_format::show_shape_glyph(item.views);
        row.index = item.index;
        row.colour = item.colour;
        // Colour numbers above 7 wrap round: 9 takes entry 1.
        row.color = show_format::show_palette[item.colour % 8];
        return row;
    }
    return std::nullopt;
}

std::vector<show_format::ShowListRow> preshow_list_rows(std::span<const show_format::PreshowItem> items,
                                                        const RecordedTime& recorded, show_format::ShowListFilter filter,
                                                        std::string_view search, show_format::ShowListColumn column,
                                                        bool reverse) {
    std::vector<show_format::ShowListRow> rows;
    std::size_t next = 0;
    while (auto row = preshow_list_row(items, next, filter, search, recorded)) rows.push_back(std::move(*row));
    // Stable, so rows that compare equal in the chosen column stay in item order.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return show_format::show_list_order(column, reverse, a, b);
    });
    return rows;
}

}  // namespace app
