/*
 * Passes dropped files to the Bulk Media port, asking it for the show folder at each import; the
 * port is held by reference and must outlive this object.
 */
#include "app/library/media_import.h"

#include "app/desk_hooks/bulk_media_port.h"

namespace app {

namespace {

class BulkMediaImport final : public MediaImport {
public:
    explicit BulkMediaImport(BulkMediaPort& bulk) : bulk_(bulk) {}
    void import(const std::vector<std::filesystem::path>& files) override {
        bulk_.start_bulk_import(files, bulk_.drop_show_folder());
    }

private:
    BulkMediaPort& bulk_;
};

}  // namespace

std::unique_ptr<MediaImport> bulk_media_import(BulkMediaPort& bulk) { return std::make_unique<BulkMediaImport>(bulk); }

}  // namespace app
