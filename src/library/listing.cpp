/*
 * Walks a media folder into a sorted listing, and copies files into a folder under names that are
 * still free. list_media_files drives a Walk, which gathers entries until it is done, meets a
 * limit or sees the cancel flag; what it has by then is still sorted and returned with the reason.
 * start_media_worker makes the same call on a detached thread and sends the result through a
 * channel. unique_path chooses the name and leaves creating the file to copy_exclusively.
 */
#include "library/listing.h"

#include "platform/files.h"
#include "library/path_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

namespace library {

namespace {

namespace fs = std::filesystem;

// State shared by all levels of the recursion: once `stop` is set, each open level of visit leaves
// its loop and the entries gathered so far stay in `out`.
struct Walk {
    const ListLimits& limits;
    const std::atomic<bool>& cancel;
    MediaListing out;
    std::optional<ListStop> stop;

    bool cancelled() {
        if (cancel.load(std::memory_order_relaxed)) {
            stop = ListStop::Cancelled;
            return true;
        }
        return false;
    }

    void visit(const fs::path& folder, std::size_t depth) {
        if (stop || cancelled()) return;
        // The starting folder is depth 0, so with a limit of 8 a folder at depth 9 ends the whole
        // walk. As links to folders are followed, this also ends a walk caught in a link that
        // leads back up.
        if (depth > limits.max_depth) {
            stop = ListStop::LimitReached;
            return;
        }
        std::error_code ec;
        fs::directory_iterator it(folder, ec), end;
        if (ec) return;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            if (stop || cancelled()) break;
            if (++out.visited > limits.max_visited) {
                stop = ListStop::LimitReached;
                break;
            }
            const auto& entry = *it;
            std::error_code type_ec;
            if (entry.is_directory(type_ec)) {  // links to folders are followed
                visit(entry.path(), depth + 1);
                continue;
            }
            // Only regular files: a pipe or a device named like media would stall the measuring.
            if (!entry.is_regular_file(type_ec)) continue;
            const auto kind = media::media_kind_of(entry.path());
            if (!kind) continue;
            // Tested only when another media file turns up: a folder with exactly max_entries of
            // them can still be Complete.
            if (out.entries.size() >= limits.max_entries) {
                stop = ListStop::LimitReached;
                break;
            }
            MediaEntry listed;
            listed.path = entry.path();
            listed.name = files::lossy_text(entry.path().filename().string());
            listed.kind = *kind;
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) == 0) {
                listed.size = static_cast<std::uint64_t>(info.st_size);
                listed.modified = std::chrono::system_clock::time_point(
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
            }
            out.entries.push_back(std::move(listed));
        }
    }
};

// Reads both files in step, 64 KiB at a time. With 65546 bytes the second round compares 10 bytes
// and both streams are at their end; with exactly 65536 the second round reads 0 bytes, which ends
// the loop too.
bool same_contents(const fs::path& a, const fs::path& b) {
    std::ifstream left(a, std::ios::binary), right(b, std::ios::binary);
    if (!left || !right) return false;
    char x[65536], y[65536];
    while (true) {
        left.read(x, sizeof x);
        right.read(y, sizeof y);
        if (left.gcount() != right.gcount()) return false;
        if (std::memcmp(x, y, static_cast<std::size_t>(left.gcount())) != 0) return false;
        if (left.gcount() == 0 || (!left && !right)) return true;
    }
}

std::optional<std::uint64_t> size_of(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

}  // namespace

ExclusiveCopy copy_exclusively(const fs::path& source, const fs::path& target) {
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0) return {false, false, std::strerror(errno)};
    // O_EXCL makes testing for the name and creating it one step, so two copies can't both get the
    // same target. The process umask still applies to the mode.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        const int why = errno;
        return {false, why == EEXIST, std::strerror(why)};
    }
    std::string error;
    std::ifstream in(source, std::ios::binary);
    if (!in) error = std::strerror(errno);
    char buffer[65536];
    while (error.empty() && in) {
        in.read(buffer, sizeof buffer);
        std::size_t left = static_cast<std::size_t>(in.gcount());
        const char* at = buffer;
        // write may take less than it was given: if 40000 of 65536 bytes go out, `at` moves on and
        // 25536 are left for the next round. EINTR only repeats the call.
        while (left > 0) {
            const ssize_t n = ::write(out, at, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? std::strerror(errno) : "nothing could be written";
                break;
            }
            at += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // Reaching the end sets eofbit and failbit, so only badbit tells that reading broke off.
    if (error.empty() && in.bad()) error = "the file couldn't be read";
    // Closing can report a write error held back until now, so it fails the copy as well; an
    // earlier error keeps its text.
    if (::close(out) != 0 && error.empty()) error = std::strerror(errno);
    // Only the file this copy made goes: it was created exclusively above.
    if (!error.empty()) ::unlink(target.c_str());
    // Braced values are evaluated left to right, so error.empty() is read before the text is moved
    // away.
    return {error.empty(), false, std::move(error)};
}

std::uint64_t modified_seconds(const MediaEntry& entry) {
    if (!entry.modified) return 0;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(entry.modified->time_since_epoch()).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

MediaListing list_media_files(const fs::path& folder, const ListLimits& limits, const std::atomic<bool>& cancel) {
    Walk walk{limits, cancel, {}, std::nullopt};
    walk.visit(folder, 0);
    std::vector<std::pair<std::string, MediaEntry>> keyed;
    keyed.reserve(walk.out.entries.size());
    // Each key is made once here instead of at every comparison. The stable sort then leaves names
    // that differ only in case in the order the walk met them.
    for (auto& entry : walk.out.entries) keyed.emplace_back(lowercase(entry.name), std::move(entry));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    walk.out.entries.clear();
    for (auto& [key, entry] : keyed) walk.out.entries.push_back(std::move(entry));
    walk.out.stop = walk.stop.value_or(ListStop::Complete);
    return std::move(walk.out);
}

MediaWorker start_media_worker(fs::path folder, ListLimits limits) {
    MediaWorker worker{std::make_shared<Channel<MediaListing>>(), std::make_shared<std::atomic<bool>>(false), folder};
    Sender<MediaListing> sender(worker.results);
    // The thread owns its folder and a share of the cancel flag, so both outlive a MediaWorker the
    // caller drops early.
    std::thread([folder = std::move(folder), limits, sender, cancel = worker.cancel] {
        sender.send(list_media_files(folder, limits, *cancel));
    }).detach();
    return worker;
}

// Answers NotCopied with an empty path when the source is already below the folder, has no file
// name, can't be copied, or finds all 99999 names taken. clip.mp4 is tried as "clip.mp4", then
// "clip (2).mp4", "clip (3).mp4" and so on.
CopyOutcome unique_path(const fs::path& source, const fs::path& folder) {
    if (starts_with_components(source, folder)) return {};
    if (!source.has_filename() || !source.has_stem()) return {};
    const std::string stem = files::lossy_text(source.stem().string());
    const std::string ext = source.has_extension() ? files::lossy_text(source.extension().string().substr(1)) : "";
    const auto source_size = size_of(source);
    for (unsigned n = 1; n < 100000; ++n) {
        const fs::path candidate =
            n == 1 ? folder / files::lossy_text(source.filename().string())
                   : folder / (ext.empty() ? stem + " (" + std::to_string(n) + ")"
                                           : stem + " (" + std::to_string(n) + ")." + ext);
        std::error_code ec;
        // symlink_status doesn't follow links, so a dangling link counts as taken; so does a name
        // whose state can't be told.
        if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found || (ec && ec != std::errc::no_such_file_or_directory)) {
            // Taken: the same file is already there only when the contents match.
            if (n == 1) {
                // Comparing sizes first spares reading both files when they differ. Only the plain
                // name is checked this way, not the numbered ones.
                const auto there = size_of(candidate);
                if (source_size && there && *source_size == *there && same_contents(source, candidate))
                    return {CopyOutcome::Kind::AlreadyThere, candidate};
            }
            continue;
        }
        const auto copy = copy_exclusively(source, candidate);
        if (copy.ok) return {CopyOutcome::Kind::Copied, candidate};
        if (copy.taken) continue;  // made meanwhile by someone else
        return {};
    }
    return {};
}

// The result points into `entries` and holds only while that vector isn't changed. An unknown size
// on either side never matches; the first match wins.
const MediaEntry* find_same_file(const std::vector<MediaEntry>& entries, const MediaEntry& candidate) {
    if (!candidate.size) return nullptr;
    const auto name = lowercase(candidate.name);
    for (const auto& entry : entries)
        if (entry.size && *entry.size == *candidate.size && lowercase(entry.name) == name) return &entry;
    return nullptr;
}

// The rule of find_same_file in a form for many lookups: the name looked up must be lower-cased
// first, and entries without a size are left out.
std::set<std::pair<std::string, std::uint64_t>> lowercase_name_set(const std::vector<MediaEntry>& entries) {
    std::set<std::pair<std::string, std::uint64_t>> out;
    for (const auto& entry : entries)
        if (entry.size) out.emplace(lowercase(entry.name), *entry.size);
    return out;
}

}  // namespace library
