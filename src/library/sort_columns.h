#pragma once
// The columns of the sortable tables and the one click rule they share: a click on the current
// column reverses it; a click on another makes that one current in its own first direction
// (never the previous one's). The header shows the current column with "▲" or "▼".
#include <cstdint>
#include <string>
#include <string_view>

namespace library {

// The show list of the Pre-show window.
enum class ShowListColumn : std::uint8_t { Name = 0, Shape = 1, Schedule = 2, LastSaved = 3 };
// The Library table and the Bulk Media table share one set of keys.
enum class MediaColumn : std::uint8_t {
    Name = 0,
    Kind = 1,
    Resolution = 2,
    Shape = 3,
    Length = 4,
    Sound = 5,
    Format = 6,
    Size = 7,
    Added = 8,
    InShow = 9,
};

// Descending first only for the newest-first and largest-first columns.
constexpr bool first_descending(ShowListColumn column) { return column == ShowListColumn::LastSaved; }
constexpr bool first_descending(MediaColumn column) {
    return column == MediaColumn::Resolution || column == MediaColumn::Length || column == MediaColumn::Size ||
           column == MediaColumn::Added || column == MediaColumn::InShow;
}

template <class Column>
struct SortState {
    Column column{};
    bool descending = false;
    bool operator==(const SortState&) const = default;
    void click(Column clicked) {
        if (clicked == column) {
            descending = !descending;
        } else {
            column = clicked;
            descending = first_descending(clicked);
        }
    }
};

// "Name ▲" on the current column (▼ while descending), the bare label on the others.
std::string sort_header_text(std::string_view label, bool current, bool descending);

}  // namespace library
