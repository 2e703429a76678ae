#pragma once
// The bounded, cancellable listing of a media folder, its background worker, and the file
// helpers that go with listings: copying into a folder under a free name, and "same name and size".
#include "base/channel.h"
#include "media/media_kind.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace library {

struct MediaEntry {
    std::optional<std::uint64_t> size;
    std::filesystem::path path;
    std::string name;
    std::optional<std::chrono::system_clock::time_point> modified;
    media::MediaKind kind = media::MediaKind::Video;
};

// Whole seconds since 1970 of the listed time; 0 when unknown or before 1970.
std::uint64_t modified_seconds(const MediaEntry& entry);

struct ListLimits {
    std::size_t max_depth = 8;
    std::size_t max_entries = 20000;
    std::size_t max_visited = 200000;
};

enum class ListStop : std::uint8_t { Complete = 0, LimitReached = 1, Cancelled = 2 };

struct MediaListing {
    std::vector<MediaEntry> entries;
    std::size_t visited = 0;
    ListStop stop = ListStop::Complete;
};

// Regular files (and links to them) whose extension names a media kind, sorted by lower-cased name.
MediaListing list_media_files(const std::filesystem::path& folder, const ListLimits& limits,
                              const std::atomic<bool>& cancel);

struct MediaWorker {
    std::shared_ptr<Channel<MediaListing>> results;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::filesystem::path folder;
    // Sets the cancel flag; the thread ends on its own and its result goes nowhere.
    void stop() const { cancel->store(true, std::memory_order_relaxed); }
};

MediaWorker start_media_worker(std::filesystem::path folder, ListLimits limits);

// Copies contents and permission bits into a file that must not exist yet (O_EXCL). `taken`: the
// target was there already; a copy that fails later removes only the file it made.
struct ExclusiveCopy {
    bool ok = false;
    bool taken = false;
    std::string error;
};
ExclusiveCopy copy_exclusively(const std::filesystem::path& source, const std::filesystem::path& target);

struct CopyOutcome {
    enum class Kind : std::uint8_t { Copied, AlreadyThere, NotCopied };
    Kind kind = Kind::NotCopied;
    std::filesystem::path path;
};

// Copies the file into the folder under its own name, or "{stem} ({n}).{ext}" when taken; a file
// of the same name and the same contents there is AlreadyThere. The new file is made exclusively.
CopyOutcome unique_path(const std::filesystem::path& source, const std::filesystem::path& folder);

const MediaEntry* find_same_file(const std::vector<MediaEntry>& entries, const MediaEntry& candidate);
std::set<std::pair<std::string, std::uint64_t>> lowercase_name_set(const std::vector<MediaEntry>& entries);

}  // namespace library
