/*
 * Gathers the paths still in use into a KeepSet and deletes old files that the set doesn't hold.
 * sweep_generated_files gives the same set and the same moment to sweep_cache_dir for each of
 * three folders and adds up the counts. Paths are normalised both when added and when looked up,
 * so the two sides match as plain text. The set must be complete before a sweep starts: a path
 * added later protects nothing already removed.
 */
#include "library/cache_folders.h"

#include "platform/paths.h"

namespace library {

namespace fs = std::filesystem;

fs::path posters_dir() { return paths::app_cache_dir() / "posters"; }
fs::path image_composites_dir() { return paths::app_cache_dir() / "image_composites"; }
fs::path video_trims_dir() { return paths::app_cache_dir() / "video_trims"; }
fs::path compiled_clips_dir() { return paths::app_cache_dir() / "compiled_clips"; }

void KeepSet::add(const fs::path& path) {
    if (!path.empty()) kept_.insert(path.lexically_normal().native());
}

bool KeepSet::holds(const fs::path& path) const { return holds_normal(path.lexically_normal().native()); }

// Expects text that is already normal, so a path is normalised once however many shared sets the
// recursion asks.
bool KeepSet::holds_normal(const std::string& normal) const {
    if (kept_.contains(normal)) return true;
    for (const auto& other : shared_)
        if (other->holds_normal(normal)) return true;
    return false;
}

bool KeepSet::empty() const {
    for (const auto& other : shared_)
        if (!other->empty()) return false;
    return kept_.empty();
}

std::size_t KeepSet::size() const {
    std::size_t n = kept_.size();
    for (const auto& other : shared_) n += other->size();
    return n;
}

std::size_t sweep_cache_dir(const fs::path& folder, const KeepSet& keep, fs::file_time_type now) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that can't be opened, such as one not created yet, counts as nothing removed.
    if (ec) return 0;
    std::size_t removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const auto& entry = *it;
        std::error_code entry_ec;
        // Only plain files this folder holds: never follow a link out of it.
        if (!entry.is_regular_file(entry_ec) || entry.is_symlink(entry_ec) || entry_ec) continue;
        if (keep.holds(entry.path())) continue;
        const auto written = entry.last_write_time(entry_ec);
        // A file written 23 hours ago stays and one of 25 hours goes; a time later than `now`
        // gives a negative age and stays too.
        if (entry_ec || now - written < sweep_grace) continue;
        if (fs::remove(entry.path(), entry_ec) && !entry_ec) ++removed;
    }
    return removed;
}

std::size_t sweep_generated_files(const KeepSet& keep, fs::file_time_type now) {
    return sweep_cache_dir(compiled_clips_dir(), keep, now) + sweep_cache_dir(video_trims_dir(), keep, now) +
           sweep_cache_dir(image_composites_dir(), keep, now);
}

}  // namespace library
