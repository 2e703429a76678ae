/*
 * Reads a whole file through a POSIX descriptor in blocks of up to 64 KiB; the text variant reads
 * the same way, then checks the encoding.
 */
#include "input_file.h"

#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

korvane::Result<std::string> cannot_read(const std::string& path, const char* reason) {
    return korvane::fail("cannot read " + path + ": " + reason);
}

}  // namespace

korvane::Result<std::string> read_input_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return cannot_read(path, std::strerror(errno));
    std::string content;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any data arrives; that is no failure, so it tries
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Kept before close(), which may overwrite errno.
            const int error = errno;  // a folder answers EISDIR here
            ::close(fd);
            return cannot_read(path, std::strerror(error));
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

korvane::Result<std::string> read_input_text(const std::string& path) {
    auto content = read_input_file(path);
    // A failed read skips the check and keeps its own reason.
    if (content && !files::is_utf8(*content)) return cannot_read(path, "it is not UTF-8 text");
    return content;
}
