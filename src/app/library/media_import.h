#pragma once
// Where files dropped onto the main window go: Bulk Media's import, behind this interface so a
// test can take the drop without copying anything.
#include <filesystem>
#include <memory>
#include <vector>

namespace app {

class BulkMediaPort;

class MediaImport {
public:
    virtual ~MediaImport() = default;
    virtual void import(const std::vector<std::filesystem::path>& files) = 0;
};

// Bulk Media's import: into Bulk Media, and into the open show's media folder too while the Bulk
// Media window is closed and that folder is known.
std::unique_ptr<MediaImport> bulk_media_import(BulkMediaPort& bulk);

}  // namespace app
