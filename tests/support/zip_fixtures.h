#pragma once
// Zip archives made at test time, packed the way release and OBS builds are.
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ZipEntry {
    std::string name;
    std::string data;           // a link's target for a link
    unsigned mode = 0100644;    // the Unix mode stored with it (S_IFLNK | 0777 a link, S_IFDIR a folder)
};
// Writes a zip archive of these entries, replacing any file there.
void write_zip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

}  // namespace test_support
