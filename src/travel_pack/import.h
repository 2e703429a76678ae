#pragma once
// Unpacking a travel pack: its media into the show's folder of the Media Library, its cache files
// into the cache folder and its show into the Shows folder, overwriting nothing already there.
// Every entry's name is checked before anything is written.
#include "base/result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace travel_pack {

namespace fs = std::filesystem;

struct ImportSummary {
    fs::path show_path;
    std::string show_name;
    // (packed name, stored name) of files stored under a new name beside a different file.
    std::vector<std::pair<std::string, std::string>> new_names;
    std::vector<std::string> missing;  // the pack's files that were missing where it was made
    std::uint64_t copied = 0;
    std::uint64_t already_here = 0;
};

// (files done, files in all, the file being copied)
using ImportProgress = std::function<void(std::uint64_t, std::uint64_t, const std::string&)>;

// The pack unpacked, or the one text that says why it was not (or not wholly).
korvane::Result<ImportSummary> import(const fs::path& pack, const fs::path& shows_folder, const fs::path& media_folder,
                                      const fs::path& cache_folder, const ImportProgress& progress,
                                      const std::atomic<bool>& cancel);

// "clip (2).mov", or "clip (2)" for a name without an extension.
std::string numbered_name(std::string_view file_name, unsigned n);

}  // namespace travel_pack
