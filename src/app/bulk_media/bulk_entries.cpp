#include "app/bulk_media/bulk_entries.h"

#include "app/library/media_library.h"

namespace app {

bulk_media_window::BuildFingerprint bulk_fingerprint(const MediaLibrary& library) {
    bulk_media_window::BuildFingerprint print;
    print.index_root = library.bulk.index.root;
    print.index_names = library.bulk.index.names;
    print.bulk_listing_id = library.bulk.listing_id;
    print.bulk_listing_length = library.bulk.listing.size();
    print.info_revision = library.bulk.info.revision;
    print.show_listing_id = library.show.listing_id;
    print.show_listing_length = library.show.listing.size();
    return print;
}

namespace {

// The fingerprint compared in place, without copying the name index every frame.
bool built_from_this(const bulk_media_window::BulkMediaWindow& window, const MediaLibrary& library) {
    if (!window.built_from) return false;
    const auto& b = *window.built_from;
    return b.bulk_listing_id == library.bulk.listing_id && b.bulk_listing_length == library.bulk.listing.size() &&
           b.info_revision == library.bulk.info.revision && b.show_listing_id == library.show.listing_id &&
           b.show_listing_length == library.show.listing.size() && b.index_root == library.bulk.index.root &&
           b.index_names == library.bulk.index.names;
}

}  // namespace

bool refresh_bulk_entries(bulk_media_window::BulkMediaWindow& window, const MediaLibrary& library) {
    if (built_from_this(window, library)) return false;
    auto print = bulk_fingerprint(library);
    const auto show_files = library::lowercase_name_set(library.show.listing);
    bulk_media_window::EntrySources sources;
    sources.listing = &library.bulk.listing;
    sources.show_index = &library.show.index;
    sources.bulk_index = &library.bulk.index;
    sources.bulk_info = &library.bulk.info;
    sources.show_files = &show_files;
    sources.bulk_folder = library.bulk_folder.value_or(library.bulk.index.root);
    window.set_entries(bulk_media_window::make_entries(sources), std::move(print));
    return true;
}

}  // namespace app
