#pragma once
// Unpacking a zip archive that came from outside into a folder of our own: entries with absolute
// paths or "..", symbolic links that lead out of the folder, entries written through a link, and
// anything that is neither a folder, a file nor a link are refused. An entry that names no file
// type and no folder ("/" at the end) is a file. Files are created anew
// (never through an existing one); an executable entry stays executable.
#include <filesystem>
#include <string>

namespace archive {

struct UnzipFailure {
    enum class Kind { Open, Read, Outside, NotAFile, Write };
    Kind kind;
    // The library's error text (Open, Read), the entry's name (Outside, NotAFile), or
    // "{name}: {error}" / the error alone (Write).
    std::string detail;
};

// Unpacks every entry into `destination` (an existing, empty folder). On failure what was
// already unpacked stays; the caller removes the folder.
bool unzip_into(const std::filesystem::path& zip_file, const std::filesystem::path& destination, UnzipFailure& failure);

}  // namespace archive
