#include "platform/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace platform {

FolderWatch::FolderWatch(const std::filesystem::path& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    constexpr auto events = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                            IN_DELETE_SELF | IN_MOVE_SELF;
    if (inotify_add_watch(fd_, folder.c_str(), events) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::changed() {
    if (fd_ < 0) return true;
    bool any = false;
    std::array<char, 4096> buffer;
    // Drained whole: one change and many count alike.
    while (::read(fd_, buffer.data(), buffer.size()) > 0) any = true;
    return any;
}

}  // namespace platform
