#pragma once
// The listed shows as the Pre-show calendar and list see them, built from the cached summaries.
#include "show_format/show_calendar.h"
#include "show_format/show_list.h"
#include "show_format/show_list_rows.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace app {

// The show list's rows: one per listed show, in the list's order, numbered on from `first`, each
// with its summary's schedule and shape and its colour (show_colour_number: the stored colour,
// else from its name); a file that can't be read has no summary.
std::vector<show_format::PreshowItem> show_list_rows(const std::vector<show_format::SavedShow>& shows,
                                                     show_format::ShowSummaries& summaries, std::size_t first = 0);
// When a listed show was last saved: its file's time; none for an index past the list or a file
// without one.
std::optional<std::filesystem::file_time_type> saved_time_of(const std::vector<show_format::SavedShow>& shows,
                                                             std::size_t index);

// The time recorded for the listed show at an index (the Pre-show window: `saved_time_of`).
using RecordedTime = std::function<std::optional<std::filesystem::file_time_type>(std::size_t)>;

// The row of the first item from `next` on that the list's filter and search let through, with
// its palette colour and recorded time; `next` moves past it. None when no item is left.
std::optional<show_format::ShowListRow> preshow_list_row(std::span<const show_format::PreshowItem> items,
                                                         std::size_t& next, show_format::ShowListFilter filter,
                                                         std::string_view search, const RecordedTime& recorded);
// Every row the list shows, sorted by the column.
std::vector<show_format::ShowListRow> preshow_list_rows(std::span<const show_format::PreshowItem> items,
                                                        const RecordedTime& recorded, show_format::ShowListFilter filter,
                                                        std::string_view search, show_format::ShowListColumn column,
                                                        bool reverse);

}  // namespace app
