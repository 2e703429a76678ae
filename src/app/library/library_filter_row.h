#pragma once
// Above the Library's list or tiles: the search row (search field, "Filter ▾" with its menu, the
// list and tiles choices) and, while a filter is set, the chips that each remove one.
#include "library/library_tab_state.h"

#include <optional>

namespace library_table {

const char* kind_name(media::MediaKind kind);

void search_row(LibraryTab& tab, std::optional<media::MediaKind> kind_restriction);
void chips_row(LibraryTab& tab);

}  // namespace library_table
