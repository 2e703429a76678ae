#pragma once
// Unpacking a travel pack: its media into the show's folder of the Media Library, its cache files
// into the cache folder and its show into the Shows folder, overwriting nothing already there.
// Every entry's name and kind is checked before anything is written, and the show's references
// are trusted only where they stay inside those folders.
#include "base/result.h"
#include "travel_pack/job_progress.h"
#include "travel_pack/pack_names.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace travel_pack {

namespace fs = std::filesystem;

// "pack.json" and "show.json" larger than this are not read.
inline constexpr std::uint64_t largest_text_entry = 32ull << 20;

struct ImportSummary {
    fs::path show_path;
    std::string show_name;
    // (packed name, stored name) of files stored under a new name beside a different file.
    std::vector<std::pair<std::string, std::string>> new_names;
    // The pack's files that were missing where it was made, then the show's references that
    // pointed outside its folders (cleared, never read).
    std::vector<std::string> missing;
    std::uint64_t copied = 0;
    std::uint64_t already_here = 0;
    // Names and texts longer than a pack takes, cut (the show is saved with them cut).
    std::size_t texts_cut = 0;
};

// The pack unpacked, or the one text that says why it was not (or not wholly). No disk is taken
// below `recording_room` free bytes by it.
korvane::Result<ImportSummary> import(const fs::path& pack, const fs::path& shows_folder, const fs::path& media_folder,
                                      const fs::path& cache_folder, std::uint64_t recording_room,
                                      const Progress& progress, const std::atomic<bool>& cancel);

}  // namespace travel_pack
