/*
 * Compares stamps of the library's listings with those the window's table was built from, and
 * remakes the entries only when the window finds them stale. It can therefore be called often at
 * little cost.
 */
#include "app/bulk_media/bulk_entries.h"

#include "app/desk_hooks/media_library_state.h"

namespace app {

bulk_media_window::TableStamps bulk_table_stamps(const MediaLibraryState& library) {
    // Sizes go beside the ids, so a listing that grows under the same id still changes the stamps.
    return {library.bulk.listing_id, library.bulk.listing.size(), library.bulk.info.revision, library.show.listing_id,
            library.show.listing.size()};
}

bool refresh_bulk_entries(bulk_media_window::BulkMediaWindow& window, const MediaLibraryState& library) {
    const auto stamps = bulk_table_stamps(library);
    const auto& index = library.bulk.index;
    const bulk_media_window::TableListing listing{index.root, index.names};
    if (!window.table_is_stale(stamps, listing)) return false;
    const auto show_files = library::lowercase_name_set(library.show.listing);
    // Holds pointers into the library and to the local show_files, so it must not outlive this
    // call.
    bulk_media_window::EntrySources sources;
    sources.listing = &library.bulk.listing;
    sources.show_index = &library.show.index;
    sources.bulk_index = &library.bulk.index;
    sources.bulk_info = &library.bulk.info;
    sources.show_files = &show_files;
    sources.bulk_folder = library.bulk_folder.value_or(library.bulk.index.root);
    window.rebuild_table(bulk_media_window::make_entries(sources), listing, stamps);
    return true;
}

}  // namespace app
