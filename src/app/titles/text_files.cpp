/*
 * Reads a whole text file into memory with its line ends normalised, and writes words out to a
 * newly created file. The failures checked for come back as messages fit for the status line.
 * Saving first settles on a stem, then tries numbered names until the system creates one, so
 * testing a name and claiming it are a single step.
 */
#include "app/titles/text_files.h"

#include "app/library/safe_file_name.h"
#include "base/unicode_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace app {
namespace fs = std::filesystem;

korvane::Result<std::string> read_text_file(const fs::path& path) {
    std::error_code ec;
    // With the error code overload a missing file also gives false, so it gets this same message,
    // as does a folder or a pipe.
    if (!fs::is_regular_file(path, ec)) return korvane::fail(fmt::format("Couldn't read it: {}", "it is not a file"));
    const auto size = fs::file_size(path, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't read it: {}", ec.message()));
    // Tested before anything is read, so an oversized file costs no memory. A file of exactly the
    // limit is accepted.
    if (size > text_file_limit) return korvane::fail("Couldn't read it: it is too large to be words");
    std::ifstream in(path, std::ios::binary);
    if (!in) return korvane::fail(fmt::format("Couldn't read it: {}", std::strerror(errno)));
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return korvane::fail("Couldn't read it: the read failed");
    std::string words;
    words.reserve(raw.size());
    // A "\r" before "\n" is dropped and the "\n" copied on the next turn; any other "\r", even the
    // very last character, becomes "\n". So "a\r\nb\rc" gives "a\nb\nc".
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r') words += raw[i];
        else if (i + 1 >= raw.size() || raw[i + 1] != '\n') words += '\n';
    }
    return words;
}

namespace {

// The first line of the words that is not blank, trimmed.
std::string first_words_line(std::string_view words) {
    while (!words.empty()) {
        const auto end = words.find('\n');
        const auto line = unicode_text::trim(words.substr(0, end));
        if (!line.empty()) return std::string(line);
        // Without this stop, npos + 1 would wrap to 0, remove nothing and loop forever on a blank
        // last line.
        if (end == std::string_view::npos) break;
        words.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace

korvane::Result<fs::path> save_text_file(const fs::path& bulk_media_folder, std::string_view name, std::string_view words) {
    const fs::path folder = bulk_media_folder / "Text";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't make the Text folder: {}", ec.message()));
    // With name and words both blank, an empty string goes in. The test below also catches an
    // empty stem, since it finds no character other than a dot there.
    std::string stem = safe_file_name(unicode_text::trim(name).empty() ? first_words_line(words) : std::string(name));
    // A name of dots alone would name the folder itself or its parent.
    if (stem.find_first_not_of('.') == std::string::npos) stem = "Words";
    const std::string extension = ".txt";
    // The first try has no number: "Notes.txt", then "Notes (2).txt", up to 9999. Only a taken
    // name moves on to the next number; any other error ends the save at once.
    for (int number = 1; number < 10000; ++number) {
        const fs::path file = folder / (number == 1 ? stem + extension : fmt::format("{} ({}){}", stem, number, extension));
        // Made exclusively: a file already there (or one made meanwhile) is never replaced.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return korvane::fail(fmt::format("Couldn't save it: {}", std::strerror(errno)));
        }
        std::size_t written = 0;
        // One write may take fewer bytes than asked, so this carries on from where it stopped and
        // retries after a signal. Empty words skip the loop and leave an empty file.
        while (written < words.size()) {
            const auto n = ::write(fd, words.data() + written, words.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Copied first, because the close and the remove may change errno. The
                // half-written file is then removed, which frees its name.
                const std::string why = std::strerror(errno);
                ::close(fd);
                fs::remove(file, ec);
                return korvane::fail(fmt::format("Couldn't save it: {}", why));
            }
            written += static_cast<std::size_t>(n);
        }
        // Closing can report a write error that no earlier call did, so the path is returned only
        // once it succeeds.
        if (::close(fd) != 0) return korvane::fail(fmt::format("Couldn't save it: {}", std::strerror(errno)));
        return file;
    }
    return korvane::fail("Couldn't save it: every name is taken");
}

}  // namespace app
