#pragma once
// The text files among the Library's items, with the names the Library shows for them: what the
// Text tab offers to fill its words from.
#include "library/library_item.h"

#include <string>
#include <utility>
#include <vector>

namespace app {

struct MediaLibraryState;

// (path, display name) of each Text item, in the order given. The name is the one the show
// folder's or the Bulk Media index gives, else the file's stem made readable.
std::vector<std::pair<std::string, std::string>> library_text_files(
    const MediaLibraryState& library, const std::vector<library_table::LibraryItem>& items);
// The same over a folder's listing, which is current whether or not the Library tab was drawn.
std::vector<std::pair<std::string, std::string>> library_text_files(const MediaLibraryState& library,
                                                                    const std::vector<library::MediaEntry>& listing);

}  // namespace app
