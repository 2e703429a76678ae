/*
 * Picks the Text files out of either the Library's items or a folder listing, through one shared
 * template, and pairs each path with the name the library state gives it.
 */
#include "app/desk_hooks/library_text_files.h"

#include "app/desk_hooks/media_library_state.h"
#include "media/media_kind.h"

namespace app {

namespace {

// Works for any list whose entries have a `path`. Order and duplicates are kept, and a list
// without text files gives an empty result.
template <typename Entries>
std::vector<std::pair<std::string, std::string>> text_files_of(const MediaLibraryState& library, const Entries& entries) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : entries)
        if (media::media_kind_of(entry.path) == media::MediaKind::Text)
            files.emplace_back(entry.path.string(), library.display_name(entry.path));
    return files;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> library_text_files(
    const MediaLibraryState& library, const std::vector<library_table::LibraryItem>& items) {
    return text_files_of(library, items);
}

std::vector<std::pair<std::string, std::string>> library_text_files(const MediaLibraryState& library,
                                                                    const std::vector<library::MediaEntry>& listing) {
    return text_files_of(library, listing);
}

}  // namespace app
