#pragma once
// Whether anything in one folder changed since the last look, told by the kernel (inotify). A
// worker thread of the watch's own waits for the kernel's events and hands them over, so that a
// look only reads memory. A folder that can't be watched counts as changed at every look.
#include <filesystem>
#include <memory>

namespace platform {

class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // True when a file in the folder was written, made, removed or renamed since the last call
    // (or since the watch began) and the worker has seen it, or when the folder isn't watched.
    bool changed();

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;  // none when the folder isn't watched
};

}  // namespace platform
