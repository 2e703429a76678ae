#pragma once
// The listed shows as the Pre-show calendar and list see them, built from the cached summaries.
#include "show_format/show_calendar.h"
#include "show_format/show_list.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace app {

// One item per listed show, in the list's order; a file that can't be read has no schedule.
std::vector<show_format::PreshowItem> preshow_items(const std::vector<show_format::SavedShow>& shows,
                                                    show_format::ShowSummaries& summaries);
// Each listed show's file time; none when it has none.
std::vector<std::optional<std::filesystem::file_time_type>> saved_times(const std::vector<show_format::SavedShow>& shows);

}  // namespace app
