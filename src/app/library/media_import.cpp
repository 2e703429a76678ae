#include "app/library/media_import.h"

#include "app/app.h"
#include "app/show_files/show_file_desk.h"
#include "app/bulk_media/bulk_media_state.h"

namespace app {

namespace {

class BulkMediaImport final : public MediaImport {
public:
    explicit BulkMediaImport(App& app) : app_(app) {}
    void import(const std::vector<std::filesystem::path>& files) override {
        const auto show_folder = app_.bulk_media().open ? std::nullopt : app_.show_file_desk().show_media_folder();
        app_.start_bulk_import(files, show_folder);
    }

private:
    App& app_;
};

}  // namespace

std::unique_ptr<MediaImport> bulk_media_import(App& app) { return std::make_unique<BulkMediaImport>(app); }

}  // namespace app
