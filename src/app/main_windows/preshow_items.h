#pragma once
// The listed shows as the Pre-show calendar and list see them, built from the cached summaries.
#include "show_format/show_calendar.h"
#include "show_format/show_list.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace app {

// The show list's rows: one per listed show, in the list's order, numbered on from `first`, each
// with its summary's schedule and shape and its colour (show_colour_number: the stored colour,
// else from its name); a file that can't be read has no summary.
std::vector<show_format::PreshowItem> show_list_rows(const std::vector<show_format::SavedShow>& shows,
                                                     show_format::ShowSummaries& summaries, std::size_t first = 0);
// Each listed show's file time; none when it has none.
std::vector<std::optional<std::filesystem::file_time_type>> saved_times(const std::vector<show_format::SavedShow>& shows);

}  // namespace app
