/*
 * Writes small zip archives with libzip for tests, turning a libzip failure it checks for into a
 * std::runtime_error.
 */
#include "support/zip_fixtures.h"

#include <zip.h>

#include <stdexcept>

namespace test_support {

void write_zip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("zip_open failed");
    for (const auto& entry : entries) {
        zip_int64_t index = -1;
        // 0170000 masks the file type out of the mode, and 0040000 is a folder, whose data is
        // ignored.
        if ((entry.mode & 0170000) == 0040000) {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The source borrows the entry's bytes and libzip reads them at zip_close, so
            // `entries` must stay alive and unchanged until then.
            zip_source_t* source = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0) throw std::runtime_error("zip_file_add failed");
        // The Unix mode takes the upper 16 bits: 0100644 is stored as 0x81A40000.
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(entry.mode) << 16);
    }
    if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
}

}  // namespace test_support
