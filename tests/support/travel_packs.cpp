#include "support/travel_packs.h"

#include <zip.h>

#include <stdexcept>

namespace test_support {

std::filesystem::path make_pack(const std::filesystem::path& file,
                                const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("zip_open");
    std::vector<std::string> kept;
    kept.reserve(entries.size());
    for (const auto& [name, bytes] : entries) {
        kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(zip, kept.back().data(), kept.back().size(), 0);
        if (zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
    }
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close");
    return file;
}

}  // namespace test_support
