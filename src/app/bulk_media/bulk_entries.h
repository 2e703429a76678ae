#pragma once
// The Bulk Media window's entries rebuilt from what the media library has published for the bulk
// folder and the open show's folder, only when any of it changed.
#include "bulk_media/bulk_model.h"

namespace app {

struct MediaLibraryState;

// The five stamps of the inputs the Bulk Media table is built from.
bulk_media_window::TableStamps bulk_table_stamps(const MediaLibraryState& library);
// True when the entries were rebuilt.
bool refresh_bulk_entries(bulk_media_window::BulkMediaWindow& window, const MediaLibraryState& library);

}  // namespace app
