/*
 * Reads a small text file whole and normalises it in memory: checks on kind and size come first,
 * then decoding, byte-order marks and line ends.
 */
#include "app/ui/text_files.h"

#include "app/ui/labels.h"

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
    const auto status = fs::status(path, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't read it: {}", ec.message()));
    // Asked before opening, because opening a named pipe could block and a folder has no text to
    // read.
    if (!fs::is_regular_file(status)) return korvane::fail("Couldn't read it: it is not a file");
    const auto size = fs::file_size(path, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't read it: {}", ec.message()));
    // A file of exactly 1048576 bytes still passes.
    if (size > text_file_limit) return korvane::fail("Too long: a text file can be up to 1 MB.");
    std::ifstream in(path, std::ios::binary);
    if (!in) return korvane::fail(fmt::format("Couldn't read it: {}", std::strerror(errno)));
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return korvane::fail("Couldn't read it: the read failed");
    const std::string decoded = app::lossy_text(raw);
    // text only points into decoded, which has to outlive it.
    std::string_view text = decoded;
    // Byte-order marks at the start (one or more) are no words.
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string words;
    words.reserve(text.size());
    // A "\r" before "\n" is dropped and the "\n" follows on its own turn: "a\r\nb\rc" becomes
    // "a\nb\nc".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') words += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') words += '\n';
    }
    return words;
}

}  // namespace app
