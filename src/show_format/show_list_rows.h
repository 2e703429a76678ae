#pragma once
// The Pre-show list's rows: what one listed show shows, the palette, the shape glyphs and the
// columns' order. The filter is `listed_show_matches`; nothing else decides what is listed.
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
    unsigned color = 0;  // the palette's 0xRRGGBB for `colour`, opaque
};

// The show colour palette, by colour number modulo 8.
inline constexpr unsigned show_palette[8] = {0x89b4fa, 0xa6e3a1, 0xfab387, 0xcba6f7,
                                             0x94e2d5, 0xf9e2af, 0xf5c2e7, 0x74c7ec};

// "▭" for a show that runs landscape, "▯" for portrait, the other one after it when both views
// are set up ("▭▯"); empty without views.
std::string show_shape_glyph(const std::optional<ShowViews>& views);

// Whether `a` sorts before `b` by the column (turned around with `reverse`); ties keep order.
bool show_list_order(ShowListColumn column, bool reverse, const ShowListRow& a, const ShowListRow& b);

// The search as the filter takes it: trimmed and lower-cased.
std::string show_list_search_key(std::string_view search);

// The hint in place of an empty list.
const char* empty_show_list_hint(std::string_view search);

}  // namespace show_format
