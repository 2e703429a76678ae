#pragma once
// Where files dropped onto the main window go: Bulk Media's import, behind this interface so the
// window's drop works the same before and after Bulk Media is built.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class MediaImport {
public:
    virtual ~MediaImport() = default;
    virtual void import(const std::vector<std::filesystem::path>& files) = 0;
};

// Until Bulk Media exists: every drop says "Bulk Media is not available yet." and keeps nothing.
std::unique_ptr<MediaImport> media_import_not_available(std::function<void(const std::string&)> refuse);

}  // namespace app
