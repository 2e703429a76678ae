#include "app/library/media_import.h"

namespace app {

namespace {

class MediaImportNotAvailable final : public MediaImport {
public:
    explicit MediaImportNotAvailable(std::function<void(const std::string&)> refuse) : refuse_(std::move(refuse)) {}
    void import(const std::vector<std::filesystem::path>& files) override {
        if (!files.empty()) refuse_("Bulk Media is not available yet.");
    }

private:
    std::function<void(const std::string&)> refuse_;
};

}  // namespace

std::unique_ptr<MediaImport> media_import_not_available(std::function<void(const std::string&)> refuse) {
    return std::make_unique<MediaImportNotAvailable>(std::move(refuse));
}

}  // namespace app
