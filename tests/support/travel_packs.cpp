#include "support/travel_packs.h"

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
    kept.reserve(entries.size());
    for (const auto& [name, bytes] : entries) {
        kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(zip, kept.back().data(), kept.back().size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add");
        if (std::find(links.begin(), links.end(), name) != links.end() &&
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16) != 0)
            throw std::runtime_error("zip_file_set_external_attributes");
    }
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close");
    return file;
}

}  // namespace test_support
