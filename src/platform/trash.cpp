#include "platform/trash.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> trash_folder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "Trash";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/Trash";
    return std::nullopt;
}

// The path as the ".trashinfo" format writes it: bytes outside the unreserved set percent-encoded.
std::string encoded_path(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string local_now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace

korvane::Result<fs::path> move_to_trash(const fs::path& file) {
    auto trash = trash_folder();
    if (!trash) return korvane::fail("there is no Trash folder (HOME is not set)");
    std::error_code ec;
    fs::create_directories(*trash / "files", ec);
    if (!ec) fs::create_directories(*trash / "info", ec);
    if (ec) return korvane::fail(ec.message());
    const fs::path source = fs::absolute(file, ec);
    if (ec) return korvane::fail(ec.message());
    if (fs::symlink_status(source, ec).type() == fs::file_type::not_found) return korvane::fail(std::strerror(ENOENT));
    // The info file is made first and exclusively: it reserves the name in the Trash.
    const std::string stem = source.stem().string(), extension = source.extension().string();
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? source.filename().string() : fmt::format("{} {}{}", stem, n, extension);
        const fs::path info = *trash / "info" / (name + ".trashinfo");
        int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return korvane::fail(std::strerror(errno));
        }
        const std::string text =
            fmt::format("[Trash Info]\nPath={}\nDeletionDate={}\n", encoded_path(source.string()), local_now());
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        const fs::path target = *trash / "files" / name;
        if (written) fs::rename(source, target, ec);
        if (!written || ec) {
            const std::string why = written ? ec.message() : std::string("couldn't write the Trash's record");
            fs::remove(info, ec);
            return korvane::fail(why);
        }
        return target;
    }
    return korvane::fail("the Trash holds too many files of that name");
}

}  // namespace platform
