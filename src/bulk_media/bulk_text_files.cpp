/*
 * Turns typed words into a text file: one function derives a file name, the other writes the bytes
 * under a name not yet in use. Choosing a name and creating the file are separate steps, so the
 * creation itself refuses an existing file, and a name lost in between leads to another try
 * instead of an overwrite. A write that fails part-way removes what it had created.
 */
#include "bulk_media/bulk_text_files.h"

#include "platform/files.h"
#include "base/unicode_text.h"
#include "bulk_media/bulk_import.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bulk_media_window {

namespace fs = std::filesystem;

namespace {

// "\n  \nHello\nBye" gives "Hello"; a text of blank lines gives an empty string.
std::string first_filled_text_line(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const auto trimmed = unicode_text::trim(line); !trimmed.empty()) return std::string(trimmed);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

// Expects one whole UTF-8 character. In the two-byte case only the upper bound needs a test, since
// a continuation byte starts at 0x80; U+00A0 and above are let through.
bool unfit_in_file_name(std::string_view c) {
    if (c.size() == 1) {
        const auto b = static_cast<unsigned char>(c[0]);
        return b < 0x20 || b == 0x7F || std::string_view("\"*/:<>?[]\\|").find(c[0]) != std::string_view::npos;
    }
    // U+0080 … U+009F
    return c.size() == 2 && static_cast<unsigned char>(c[0]) == 0xC2 && static_cast<unsigned char>(c[1]) <= 0x9F;
}

// Writes the bytes into a file that must not exist yet; EEXIST comes back as `taken`.
korvane::Result<bool> write_text_exclusively(const fs::path& file, std::string_view text) {
    // O_EXCL together with O_CREAT makes the check for an existing file and the creation one step,
    // so no other process can slip in between.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // False is no failure: it tells the caller to pick another name.
        if (errno == EEXIST) return false;
        return korvane::fail(std::strerror(errno));
    }
    std::size_t written = 0;
    // write may take fewer bytes than asked, so each round goes on from what is already written.
    // An empty text skips the loop and leaves an empty file.
    while (written < text.size()) {
        const auto n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is copied before close and unlink, which can change errno.
            const std::string why = n < 0 ? std::strerror(errno) : "nothing could be written";
            ::close(fd);
            ::unlink(file.c_str());
            return korvane::fail(why);
        }
        written += static_cast<std::size_t>(n);
    }
    // close can report an error held back from earlier writes, so the file counts as saved only
    // after it succeeds.
    if (::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(file.c_str());
        return korvane::fail(why);
    }
    return true;
}

}  // namespace

std::string text_file_name(std::string_view title, std::string_view text) {
    std::string base(unicode_text::trim(title));
    if (base.empty()) base = first_filled_text_line(text);
    const std::string readable = files::lossy_text(base);  // the views below point into it
    std::string cleaned;
    // A space instead of nothing keeps words apart: "a/b: c" becomes "a b  c" here and "a b c"
    // after the next loop.
    for (std::string_view c : unicode_text::utf8_chars(readable)) cleaned += unfit_in_file_name(c) ? std::string_view(" ") : c;
    std::string joined;
    for (const auto word : unicode_text::words(cleaned)) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    std::string kept;
    std::size_t chars = 0;
    for (std::string_view c : unicode_text::utf8_chars(joined)) {
        // Counts characters and not bytes, so a multi-byte character is never cut in half.
        if (chars++ == 48) break;
        kept += c;
    }
    // The cut can fall right after a space, so the end is trimmed again before the dots go:
    // "Wait..." becomes "Wait".
    std::string name(unicode_text::trim(kept));
    while (!name.empty() && name.back() == '.') name.pop_back();
    // Reached by a title such as "...", which isn't blank and so keeps the text's first line from
    // being used.
    if (name.empty()) name = "Text";
    return name + ".txt";
}

korvane::Result<fs::path> save_text_to_bulk(const fs::path& bulk_folder, const std::string& file_name, std::string_view text) {
    const fs::path folder = bulk_folder / "Text";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't make the Text folder: {}", ec.message()));
    // A name taken between the look and the write is tried again with the next number.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path file = bulk_import::free_name(folder, file_name);
        auto written = write_text_exclusively(file, text);
        // A real error ends the attempts at once; only a taken name goes round again.
        if (!written) return korvane::fail(fmt::format("Couldn't save it: {}", written.error()));
        if (*written) return file;
    }
    return korvane::fail("Couldn't save it: every name is taken");
}

}  // namespace bulk_media_window
