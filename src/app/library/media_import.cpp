#include "app/library/media_import.h"

#include "app/bulk_media/bulk_media_desk.h"
#include "app/show_files/show_file_desk.h"

namespace app {

namespace {

class BulkMediaImport final : public MediaImport {
public:
    explicit BulkMediaImport(BulkMediaDesk& bulk) : bulk_(bulk) {}
    void import(const std::vector<std::filesystem::path>& files) override {
        bulk_.start_bulk_import(files, bulk_.drop_show_folder());
    }

private:
    BulkMediaDesk& bulk_;
};

}  // namespace

std::unique_ptr<MediaImport> bulk_media_import(BulkMediaDesk& bulk) { return std::make_unique<BulkMediaImport>(bulk); }

}  // namespace app
