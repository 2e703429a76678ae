#pragma once
// Packing a saved show for travel: one ZIP holding every file the show uses (stored, in the
// order the show first uses them), then "pack.json" and "show.json" (deflated). The pack is
// written beside its destination as "….part" and renamed onto it only once it is whole.
#include "base/result.h"
#include "travel_pack/job_progress.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace show_format {
struct ShowFormat;
}

namespace travel_pack {

namespace fs = std::filesystem;

struct PackSummary {
    std::vector<std::string> missing;  // used files that couldn't be opened (also in the manifest)
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// `record` is the show file record with its document in `content`; `media_folder` is the show
// media folder. Any failure, a cancel ("Cancelled.") included, leaves no ".part" file and the
// destination as it was.
korvane::Result<PackSummary> export_pack(const show_format::ShowFormat& record, const fs::path& media_folder,
                                         const fs::path& cache_folder, const fs::path& destination,
                                         const std::string& created_by, const Progress& progress,
                                         const std::atomic<bool>& cancel);

}  // namespace travel_pack
