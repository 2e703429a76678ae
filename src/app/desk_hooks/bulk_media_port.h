#pragma once
// What other desks ask of the Bulk Media desk: its window opened, files imported, the folder
// rescanned, the files its windows show, and its windows drawn.
#include <filesystem>
#include <optional>
#include <vector>

namespace app {

class BulkMediaPort {
public:
    virtual ~BulkMediaPort() = default;
    virtual void open_bulk_media() = 0;
    // Where a drop onto the window goes besides Bulk Media: the show's media folder, unless the
    // Bulk Media window is open.
    virtual std::optional<std::filesystem::path> drop_show_folder() const = 0;
    virtual void rescan_bulk_media() = 0;
    virtual void start_bulk_import(const std::vector<std::filesystem::path>& sources,
                                   const std::optional<std::filesystem::path>& show_folder) = 0;
    // The files a media viewer may be showing for Bulk Media: the open window's selected file
    // and the Preview window's.
    virtual std::vector<std::filesystem::path> bulk_media_shown_files() const = 0;
    // Each while it is open.
    virtual void draw_bulk_media_window() = 0;
    virtual void draw_media_preview_window() = 0;
};

}  // namespace app
