/*
 * Picks the text files out of the items, keeping their order, and pairs each path with the name
 * the library shows for it now, not the item's stored one.
 */
#include "app/library/library_text_files.h"

#include "app/library/media_library.h"
#include "media/media_kind.h"

namespace app {

std::vector<std::pair<std::string, std::string>> library_text_files(
    const MediaLibrary& library, const std::vector<library_table::LibraryItem>& items) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& item : items)
        if (media::media_kind_of(item.path) == media::MediaKind::Text)
            files.emplace_back(item.path.string(), library.display_name(item.path));
    return files;
}

}  // namespace app
