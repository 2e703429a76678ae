#pragma once
// Whether anything in one folder changed since the last look, told by the kernel (inotify) so a
// look costs one read however many files the folder holds. A folder that can't be watched counts
// as changed at every look.
#include <filesystem>

namespace platform {

class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // True when a file in the folder was written, made, removed or renamed since the last call
    // (or since the watch began), or when the folder isn't watched.
    bool changed();

private:
    int fd_ = -1;
};

}  // namespace platform
