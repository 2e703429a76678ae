/*
 * Answers whether Bulk Media work is under way and what name a file shows, from the two folders'
 * state.
 */
#include "app/desk_hooks/media_library_state.h"

#include "app/ui/labels.h"

namespace app {

bool MediaLibraryState::bulk_busy() const { return bulk.worker.has_value() || bulk.measuring.has_value(); }

std::string MediaLibraryState::display_name(const std::filesystem::path& path) const {
    const library::MediaIndex* indexes[] = {&show.index, &bulk.index};
    // The stem name is built on every call, even when an index knows the file.
    return library::display_name(indexes, path, name_from_file_stem(path));
}

}  // namespace app
