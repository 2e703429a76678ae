/*
 * Turns a list of saved shows into display rows and into file times, walking the list in order
 * both times, so entry i of either result belongs to show i.
 */
#include "app/main_windows/preshow_items.h"

#include "app/main_windows/show_form.h"

#include <system_error>

namespace app {

std::vector<show_format::PreshowItem> show_list_rows(const std::vector<show_format::SavedShow>& shows,
                                                     show_format::ShowSummaries& summaries, std::size_t first) {
    std::vector<show_format::PreshowItem> items;
    for (std::size_t i = 0; i < shows.size(); ++i) {
        const auto summary = summaries.summary(shows[i].path);
        show_format::PreshowItem item;
        item.name = shows[i].name;
        // The index counts on from `first`: with `first` 5, the third show gets 7, though it sits
        // at position 2 of the result.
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

std::vector<std::optional<std::filesystem::file_time_type>> saved_times(const std::vector<show_format::SavedShow>& shows) {
    std::vector<std::optional<std::filesystem::file_time_type>> times;
    for (const auto& show : shows) {
        // The error_code form reports failure instead of throwing, and a failed look still adds an
        // entry, so later shows keep their positions.
        std::error_code ec;
        const auto at = std::filesystem::last_write_time(show.path, ec);
        times.push_back(ec ? std::nullopt : std::optional(at));
    }
    return times;
}

}  // namespace app
