#pragma once
// The Pre-show list's rows: the listed shows the filter and search let through, sorted by one
// of its columns. The filter is `listed_show_matches`; nothing else decides what is listed.
#include "show_format/show_calendar.h"
#include "library/sort_columns.h"
#include "show_format/show_list.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace show_format {

// The show list's columns are the sortable tables' own.
using ShowListColumn = library::ShowListColumn;

struct ShowListRow {
    std::string name;
    std::string shape_tip;  // the views described; empty without views
    std::string schedule;   // the recurrence described, or "One-time"
    std::optional<std::filesystem::file_time_type> last_saved;
    std::string shape;  // "▭" or "▯"; empty without views
    std::size_t index = 0;
    std::uint8_t colour = 0;
};

// "▭" for a show that runs landscape, "▯" for portrait; empty without views.
std::string show_shape_glyph(const std::optional<ShowViews>& views);

// Whether `a` sorts before `b` by the column (turned around with `reverse`); ties keep order.
bool show_list_order(ShowListColumn column, bool reverse, const ShowListRow& a, const ShowListRow& b);

// The rows for the items (with their files' times, by item), filtered and sorted; `search` as typed.
std::vector<ShowListRow> show_list_rows(const std::vector<PreshowItem>& items,
                                        const std::vector<std::optional<std::filesystem::file_time_type>>& saved,
                                        ShowListFilter filter, std::string_view search, ShowListColumn column,
                                        bool reverse);

// The hint in place of an empty list.
const char* empty_show_list_hint(std::string_view search);

}  // namespace show_format
