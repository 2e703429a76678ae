/*
 * Moves a single file into a Trash folder by rename, never by copying. The home Trash is tried
 * first; when the system answers that it lies on another volume, the same steps run again with a
 * Trash at the top of the file's own volume. Each attempt reserves a name by creating the info
 * file, then renames the file to the matching name. Errors travel as the system's message text,
 * and the fallback depends on that text.
 */
#include "library/trash.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace library {

namespace {

namespace fs = std::filesystem;

bool make_trash(const fs::path& trash) {
    std::error_code ec;
    fs::create_directories(trash.parent_path(), ec);  // a fresh home may have no data folder yet
    // The parent must come first, since mkdir makes one level only. Folders that already exist are
    // fine.
    for (const auto& folder : {trash, trash / "files", trash / "info"}) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string deletion_date() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

// The top of the volume that holds the path: the last parent on the same device.
fs::path volume_top(const fs::path& path) {
    struct stat own {};
    if (::stat(path.c_str(), &own) != 0) return "/";
    fs::path top = path;
    while (top.has_parent_path() && top.parent_path() != top) {
        struct stat up {};
        // Stops at the last parent with the same device number: for /mnt/disk/a/b with a mount at
        // /mnt/disk, the result is /mnt/disk.
        if (::stat(top.parent_path().c_str(), &up) != 0 || up.st_dev != own.st_dev) break;
        top = top.parent_path();
    }
    return top;
}

// Writes the trashinfo under a free name and moves the file; on any failure nothing is left behind.
korvane::Result<fs::path> move_into(const fs::path& trash, const fs::path& file, const std::string& path_line) {
    if (!make_trash(trash)) return korvane::fail(std::strerror(errno));
    const std::string base = file.filename().string();
    const std::string content = "[Trash Info]\nPath=" + trash_path_text(path_line) + "\nDeletionDate=" + deletion_date() + "\n";
    for (unsigned n = 1; n < 10000; ++n) {
        // The names tried are "a.txt", "a.txt.2", "a.txt.3" and so on, up to 9999.
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const fs::path info = trash / "info" / (name + ".trashinfo");
        // O_EXCL makes creating the info file the reservation: two movers can't both get the same
        // name.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return korvane::fail(std::strerror(errno));
        }
        const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            // Saved before unlink can change errno. A short write may set no errno at all, so EIO
            // stands in for zero.
            const int err = errno;
            ::unlink(info.c_str());
            return korvane::fail(std::strerror(err ? err : EIO));
        }
        const fs::path target = trash / "files" / name;
        struct stat there {};
        // rename would silently replace an existing file, so the target is looked up first.
        if (::lstat(target.c_str(), &there) == 0) {  // a stray file without its info: pick another name
            ::unlink(info.c_str());
            continue;
        }
        if (::rename(file.c_str(), target.c_str()) != 0) {
            const int err = errno;
            ::unlink(info.c_str());
            errno = err;
            return korvane::fail(std::strerror(err));
        }
        return target;
    }
    return korvane::fail("the Trash has no free name for it");
}

}  // namespace

fs::path home_trash_dir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "Trash";
    if (auto home = paths::home_dir()) return *home / ".local" / "share" / "Trash";
    return fs::path("/nonexistent") / "Trash";
}

std::string trash_path_text(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works on bytes: a space becomes "%20", and a UTF-8 "é" becomes "%C3%A9". The unsigned type
    // keeps isalnum and the hex index in range.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

korvane::Result<fs::path> move_to_trash(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec).lexically_normal();
    if (ec) return korvane::fail(ec.message());
    struct stat own {};
    // lstat doesn't follow links, so a symbolic link is itself moved, even one that points to a
    // folder.
    if (::lstat(absolute.c_str(), &own) != 0) return korvane::fail(std::strerror(errno));
    if (S_ISDIR(own.st_mode)) return korvane::fail("it is a folder");

    const fs::path home_trash = home_trash_dir();
    auto moved = move_into(home_trash, absolute, absolute.string());
    // move_into must pass strerror's text on unchanged, because this comparison picks out the
    // cross-volume case.
    if (moved || moved.error() != std::strerror(EXDEV)) return moved;
    // Another volume: its own ".Trash-<uid>" at its top, with paths relative to that top.
    const fs::path top = volume_top(absolute.parent_path());
    const fs::path trash = top / (".Trash-" + std::to_string(::getuid()));
    // With the top at /mnt/disk, /mnt/disk/a/b.mp4 is recorded as "a/b.mp4".
    return move_into(trash, absolute, absolute.lexically_relative(top).string());
}

}  // namespace library
