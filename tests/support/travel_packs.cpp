/*
 * Writes ZIP archives from entries held in memory, and can patch one field of a finished archive.
 * Plain packs take the same path as packs with links, with an empty link list. The size patch
 * works on the archive's raw bytes and leaves the packed data as it was.
 */
#include "support/travel_packs.h"
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>

#include <stdexcept>

namespace test_support {

std::filesystem::path make_pack(const std::filesystem::path& file,
                                const std::vector<std::pair<std::string, std::string>>& entries) {
    return make_pack_with_links(file, entries, {});
}

std::filesystem::path make_pack_with_links(const std::filesystem::path& file,
                                           const std::vector<std::pair<std::string, std::string>>& entries,
                                           const std::vector<std::string>& links) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("zip_open");
    std::vector<std::string> kept;
    // libzip reads these buffers as late as zip_close, and the final 0 given to zip_source_buffer
    // leaves their ownership here. Without the reserve, a growing vector would move the strings;
    // short ones hold their bytes inside the object, so earlier pointers would dangle.
    kept.reserve(entries.size());
    for (const auto& [name, bytes] : entries) {
        kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(zip, kept.back().data(), kept.back().size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add");
        // The upper 16 bits of the external attributes hold the Unix mode: S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000.
        if (std::find(links.begin(), links.end(), name) != links.end() &&
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16) != 0)
            throw std::runtime_error("zip_file_set_external_attributes");
    }
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close");
    return file;
}

void declare_unpacked_size(const std::filesystem::path& pack, const std::string& name, std::uint32_t size) {
    std::string bytes = read_file(pack);
    auto u16 = [&](std::size_t at) {
        // Little-endian: bytes 05 01 read as 0x0105, which is 261. The unsigned casts keep bytes
        // from 0x80 up from turning negative.
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    // Central directory headers: "PK\1\2", the unpacked size at 24, the name's length at 28, the name at 46.
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        if (at + 46 > bytes.size() || bytes.compare(at + 46, u16(at + 28), name) != 0 || u16(at + 28) != name.size())
            continue;
        // Low byte first: 300 is written as 2C 01 00 00.
        for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        write_file(pack, bytes);
        return;
    }
    throw std::runtime_error("no central directory entry " + name);
}

}  // namespace test_support
