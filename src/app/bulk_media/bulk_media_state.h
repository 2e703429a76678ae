#pragma once
// Bulk Media's state for the whole run: the window's own state (filter, sort, ticks and
// selection survive closing it), whether it is open, its notice, the running import job and the
// file picker of its "➕ Add files…".
#include "app/ui/folder_pick.h"
#include "base/channel.h"
#include "bulk_media/bulk_import.h"
#include "bulk_media/bulk_model.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct BulkMediaState {
    bulk_media_window::BulkMediaWindow window = bulk_media_window::BulkMediaWindow::fresh();
    bool open = false;
    // What the last copy into the show or the last import did, shown in the window.
    std::optional<std::string> notice;
    // Held while a job runs: one import at a time.
    std::shared_ptr<Channel<bulk_import::ImportReport>> import;
    std::optional<FilesPick> pick;
};

}  // namespace app
