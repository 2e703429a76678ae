/*
 * Reads and writes whole files through POSIX calls, and checks or mends UTF-8. The writers share
 * one loop but differ in what an interrupted save leaves: some write straight into the named file,
 * while write_atomic and replace fill a temporary beside it and rename that over the target, so a
 * reader finds either the old content or the new. Of these, replace also syncs the folder and
 * first clears out old temporaries. The UTF-8 check serves both read_text and lossy_text.
 */
#include "files.h"

#include "base/unicode_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace files {
namespace {

// One write may take only part of the bytes, so the loop drops what was taken and goes on with the
// rest. After false, errno still holds the reason, which callers report.
bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// After a rename the folder is synced too, so the new name survives a power cut.
void sync_folder_of(const fs::path& file) {
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The top bit of each of eight bytes: a word with none of them set holds only ASCII.
constexpr std::uint64_t high_bits = 0x8080808080808080ull;

std::uint64_t load_word(const char* at) {
    std::uint64_t word;
    // Copied because the text need not be aligned for a 64-bit read.
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

bool make_private_dirs(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::path built;
    // Built from the top down, so each missing parent is made 0700 too, while folders already
    // there keep their mode.
    for (const auto& part : folder) {
        built /= part;
        if (fs::is_directory(built, ec)) continue;
        // EEXIST may mean another process just made the folder; if a plain file is in the way, a
        // later step or the last check fails.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return fs::is_directory(folder, ec);
}

bool write_private(const fs::path& file, std::string_view content, bool append) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0) return false;
    bool ok = write_all(fd, content);
    // close comes first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

std::error_code write_new_private(const fs::path& file, std::string_view content) {
    // O_EXCL makes the open fail with EEXIST when the name is taken, even by a link, so the unlink
    // below only meets a file made here.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {errno, std::generic_category()};
    // errno is read before close can change it, and the first error is the one returned.
    int error = write_all(fd, content) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    ::unlink(file.c_str());
    return {error, std::generic_category()};
}

bool write_atomic(const fs::path& file, std::string_view content) {
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Synced before the rename, so the name doesn't come to point at content that hasn't reached
    // the disk.
    bool ok = write_all(fd, content) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), file.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

korvane::Result<void> replace(const fs::path& file, std::string_view content) {
    remove_stale_temporaries(file);
    // In the target's own folder, because rename can't cross file systems; mkostemp replaces the
    // six X's in place.
    std::string temp = (file.parent_path() / (file.filename().string() + std::string(temporary_infix) + "XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return korvane::fail(std::strerror(errno));
    bool ok = write_all(fd, content) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(temp.c_str(), file.c_str()) == 0) {
        sync_folder_of(file);
        return {};
    }
    // Still ok here means the rename failed, and its errno must be read before unlink.
    if (ok) err = errno;
    ::unlink(temp.c_str());
    return korvane::fail(std::strerror(err));
}

void remove_stale_temporaries(const fs::path& file) {
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string prefix = file.filename().string() + std::string(temporary_infix);
    auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Six is the length of the part mkostemp fills in, so longer names that merely share the
        // prefix are kept.
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
        // Apart from `ec`, which the loop tests: one file that can't be looked at doesn't end the
        // sweep.
        std::error_code time_error;
        auto written = fs::last_write_time(it->path(), time_error);
        // A temporary still being written belongs to a save under way.
        if (time_error || now - written < stale_temporary_age) continue;
        fs::remove(it->path(), time_error);
    }
}

std::optional<std::string> read(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    // The size is only a guess at the room needed: a file may grow, or say 0 and have bytes.
    struct stat facts {};
    if (::fstat(fd, &facts) == 0 && facts.st_size > 0) bytes.reserve(static_cast<std::size_t>(facts.st_size) + 1);
    for (;;) {
        // A read into no room returns 0 and would pass for the end of the file, so a full buffer
        // grows first, from 4096 to 12288 for instance.
        if (bytes.size() == bytes.capacity()) bytes.reserve(bytes.capacity() * 2 + 4096);
        const std::size_t had = bytes.size();
        ssize_t n = 0;
        // Read straight into the room, which is not filled first.
        bytes.resize_and_overwrite(bytes.capacity(), [&](char* data, std::size_t room) {
            n = ::read(fd, data + had, room - had);
            // The new length is what was there plus what arrived; a failed read adds nothing.
            return had + static_cast<std::size_t>(std::max<ssize_t>(n, 0));
        });
        if (n > 0) continue;
        if (n == 0) break;
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> read_text(const fs::path& file) {
    auto bytes = read(file);
    if (!bytes || !is_utf8(*bytes)) return std::nullopt;
    return bytes;
}

bool is_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII, eight bytes at a time.
        while (i + 8 <= text.size() && (load_word(text.data() + i) & high_bits) == 0) i += 8;
        if (i == text.size()) break;
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) { ++i; continue; }
        else if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
        else return false;
        // Compares the index of the character's last byte with the text's: a two-byte character
        // cut after its first byte gives 0 + 1 > 0 and fails.
        if (i + extra > text.size() - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t min_for[] = {0, 0x80, 0x800, 0x10000};
        // The table, indexed by the number of following bytes, refuses forms longer than needed:
        // C0 80 gives 0, below 0x80. Surrogates are refused as well.
        if (cp < min_for[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string lossy_text(std::string_view bytes) {
    std::string out;
    for (std::string_view c : unicode_text::utf8_chars(bytes)) {
        // A single byte from 0x80 up is no character by itself; longer pieces go through is_utf8,
        // and each bad piece becomes one U+FFFD.
        bool invalid = c.size() == 1 && static_cast<unsigned char>(c[0]) >= 0x80;
        if (!invalid && c.size() > 1) invalid = !is_utf8(c);
        out += invalid ? std::string_view("\xEF\xBF\xBD") : c;
    }
    return out;
}

}  // namespace files
