#pragma once
// What the rest of the window reads of the media library: for the show's media folder and the
// Bulk Media folder each the last listing, the running listing, the name index and the media
// information with its measuring pass; the Library tab's own state; the files added this run.
#include "base/channel.h"
#include "base/result.h"
#include "library/library_tab_state.h"
#include "library/listing.h"
#include "library/media_index.h"
#include "library/media_info.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Measurement {
    std::filesystem::path path;
    std::optional<std::uint64_t> size;
    std::uint64_t modified = 0;
    korvane::Result<library::FileInfo> result;
};

// A measuring pass over the listed files whose entries are missing or out of date, with when
// its measurements were last saved and how many results the frame has taken from it.
struct MeasuringPass {
    std::shared_ptr<Channel<Measurement>> results;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<std::atomic<bool>> finished;
    std::size_t files = 0;
    std::chrono::steady_clock::time_point last_save{};
    std::size_t taken = 0;
};

struct MediaFolder {
    std::optional<library::MediaWorker> worker;
    std::vector<library::MediaEntry> listing;
    std::uint64_t listing_id = 0;  // raised with each listing that arrives
    bool truncated = false;
    library::MediaIndex index;
    library::MediaInfoCache info;
    std::optional<MeasuringPass> measuring;
};

struct MediaLibraryState {
    MediaFolder show;
    MediaFolder bulk;
    library_table::LibraryTab tab;
    std::optional<std::filesystem::path> bulk_folder;  // the Bulk Media folder the last rescan listed
    // Files the operator added to the show's folder since the program started (the guided tour
    // waits for one), counted where each is copied or saved in; a rescan counts nothing.
    std::uint64_t files_added = 0;

    // True while a listing or a measuring pass of the Bulk Media folder is under way.
    bool bulk_busy() const;
    // The name to show for a file: the show folder's index, the Bulk Media index, else the
    // readable file stem.
    std::string display_name(const std::filesystem::path& path) const;
};

}  // namespace app
