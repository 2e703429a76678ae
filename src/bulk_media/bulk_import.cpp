/*
 * Gathers files from the given paths, copies the media among them under unused names and words the
 * outcome. start puts run on a detached thread, and the report comes back through the channel. run
 * first lists the bulk folder to learn which name and size pairs it holds, then copies into it,
 * and with a show folder walks the sources a second time for the show. A file that can't be copied
 * into Bulk Media adds an error and the job goes on.
 */
#include "bulk_media/bulk_import.h"

#include "platform/files.h"
#include "library/listing.h"
#include "library/path_keys.h"
#include "media/media_kind.h"
#include "media/shape_class.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

namespace bulk_import {

namespace fs = std::filesystem;

namespace {

// Past the limit of 5000 the walk goes on only to count what is left out, up to this many entries.
constexpr std::size_t max_counted = 200000;

// The recursion shares out, left_out and seen. seen also goes up for folders and hidden entries,
// so it bounds the walk even in a tree with few files.
void walk_for_import(const fs::path& path, std::size_t depth, std::vector<fs::path>& out, std::uint64_t& left_out, std::size_t& seen) {
    if (depth > max_depth || seen >= max_counted) return;
    ++seen;
    const std::string last = path.filename().string();
    // Holds for a source itself too: a dropped ".notes" adds nothing. "." and ".." pass because
    // they name real folders.
    if (!last.empty() && last.front() == '.' && last != "." && last != "..") return;
    std::error_code ec;
    // status follows links, so a linked folder is entered like any other; the depth limit ends a
    // link that leads back to its parent.
    const auto status = fs::status(path, ec);
    if (ec) return;
    if (fs::is_directory(status)) {
        std::vector<fs::path> children;
        fs::directory_iterator it(path, ec), end;
        if (ec) return;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            children.push_back(it->path());
        }
        // Directory order is unspecified. Sorting makes the file limit cut off the same files each
        // time and keeps the numbering of equal names repeatable.
        std::sort(children.begin(), children.end(),
                  [](const fs::path& a, const fs::path& b) { return library::components(a) < library::components(b); });
        for (const auto& child : children) walk_for_import(child, depth + 1, out, left_out, seen);
        return;
    }
    if (!fs::is_regular_file(status)) return;
    // The limit counts the whole list, which run shares among its sources: 3000 files and then
    // 4000 give 5000 kept and 2000 left out.
    if (out.size() < max_files) out.push_back(path);
    else ++left_out;
}

}  // namespace

std::uint64_t collect_files(const fs::path& path, std::size_t depth, std::vector<fs::path>& out) {
    std::uint64_t left_out = 0;
    std::size_t seen = 0;
    walk_for_import(path, depth, out, left_out, seen);
    return left_out;
}

namespace {

// Splits at the last dot: "a.tar.gz" with 2 gives "a.tar (2).gz". A name without a dot, or with
// only a leading one, gets the number at its end.
std::string numbered_file_name(const std::string& name, unsigned n) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return fmt::format("{} ({})", name, n);
    return fmt::format("{} ({}).{}", name.substr(0, dot), n, name.substr(dot + 1));
}

// symlink_status does not follow links, so a link whose target is gone still takes its name. Only
// a definite "not found" counts as free.
bool name_taken(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::optional<std::uint64_t> import_file_size(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::string files_word_for(std::uint64_t count) { return count == 1 ? "file" : "files"; }

}  // namespace

// Only looks and reserves nothing, which is why copy_to_free_name runs its own loop instead of
// calling this.
fs::path free_name(const fs::path& folder, const std::string& name) {
    if (!name_taken(folder / name)) return folder / name;
    for (unsigned n = 2;; ++n) {
        auto candidate = folder / numbered_file_name(name, n);
        if (!name_taken(candidate)) return candidate;
    }
}

Copied copy_to_free_name(const fs::path& source, const fs::path& folder, const std::string& name) {
    for (unsigned n = 1; n < 100000; ++n) {
        const fs::path candidate = folder / (n == 1 ? name : numbered_file_name(name, n));
        if (name_taken(candidate)) continue;
        auto copy = library::copy_exclusively(source, candidate);
        if (copy.ok) return {candidate, {}};
        // A name taken between the check and the copy moves on to the next number. Any other
        // failure ends the search, since a new name would not cure it.
        if (!copy.taken) return {std::nullopt, copy.error};
    }
    return {std::nullopt, "every name is taken"};
}

std::string summary(const ImportReport& r) {
    std::vector<std::string> parts;
    if (r.show) {
        // The leading counts appear even at zero, the others only when there is something to tell:
        // "Added 2 files to this show · 0 new in Bulk Media".
        parts.push_back(fmt::format("Added {} {} to this show", r.show->first, files_word_for(r.show->first)));
        if (r.show->second != 0) parts.push_back(fmt::format("{} already in it", r.show->second));
        parts.push_back(fmt::format("{} new in Bulk Media", r.copied.size()));
    } else {
        parts.push_back(fmt::format("Added {} {} to Bulk Media", r.copied.size(), files_word_for(r.copied.size())));
    }
    if (r.already_here != 0) parts.push_back(fmt::format("{} already here", r.already_here));
    if (r.not_media != 0) parts.push_back(fmt::format("{} not media", r.not_media));
    if (!r.errors.empty()) parts.push_back(fmt::format("{} couldn't be copied", r.errors.size()));
    if (r.left_out != 0) parts.push_back(fmt::format("{} left out (at most {} at a time)", r.left_out, max_files));
    return fmt::format("{}", fmt::join(parts, " · "));
}

ImportReport run(const ImportJob& job) {
    ImportReport report;
    const std::atomic<bool> never{false};
    const auto there = library::list_media_files(job.bulk_folder, {8, 20000, 200000}, never);
    std::set<std::pair<std::string, std::uint64_t>> known;
    // Entries of unknown size can't be compared, so they stay out of the set.
    for (const auto& entry : there.entries)
        if (entry.size) known.emplace(entry.name, *entry.size);

    std::vector<fs::path> files;
    for (const auto& source : job.sources) report.left_out += collect_files(source, 0, files);
    for (const auto& file : files) {
        const auto kind = media::media_kind_of(file);
        if (!kind) {
            ++report.not_media;
            continue;
        }
        const std::string name = file.has_filename() ? files::lossy_text(file.filename().string()) : std::string();
        const std::uint64_t size = import_file_size(file).value_or(0);
        // Contents are not compared. A file with a known name but another size goes on to be
        // copied, numbered if its kind folder already has that name.
        if (known.contains({name, size})) {
            ++report.already_here;
            continue;
        }
        const fs::path kind_folder = job.bulk_folder / std::string(media::kind_folder(*kind));
        std::error_code ec;
        fs::create_directories(kind_folder, ec);
        if (ec) {
            report.errors.push_back(fmt::format("{}: {}", name, ec.message()));
            continue;
        }
        auto copied = copy_to_free_name(file, kind_folder, name);
        if (!copied.path) {
            report.errors.push_back(fmt::format("{}: {}", name, copied.error));
            continue;
        }
        // Recorded under the source's name, not the numbered one, so a second "a.mp4" of the same
        // size later in this job counts as already here.
        known.emplace(name, size);
        report.copied.push_back(*copied.path);
    }

    if (job.show_folder) {
        std::vector<fs::path> again;
        // Walks the sources anew because files skipped above as already in Bulk Media must still
        // reach the show. The answer is dropped so that left_out is not counted twice.
        for (const auto& source : job.sources) (void)collect_files(source, 0, again);
        std::error_code ec;
        fs::create_directories(*job.show_folder, ec);
        std::pair<std::uint64_t, std::uint64_t> show{0, 0};
        for (const auto& file : again) {
            if (!media::media_kind_of(file)) continue;
            const auto outcome = library::unique_path(file, *job.show_folder);
            if (outcome.kind == library::CopyOutcome::Kind::Copied) ++show.first;
            else if (outcome.kind == library::CopyOutcome::Kind::AlreadyThere) ++show.second;
        }
        // Set even when both counts are 0: its presence is what makes summary choose the show
        // wording.
        report.show = show;
    }
    return report;
}

std::shared_ptr<Channel<ImportReport>> start(ImportJob job) {
    auto channel = std::make_shared<Channel<ImportReport>>();
    // The thread owns the job and a share of the channel, so it uses nothing of the caller's stack
    // after start returns.
    std::thread([job = std::move(job), sender = Sender<ImportReport>(channel)] {
        // When nobody receives it any more (the application is closing), the report is dropped.
        (void)sender.send(run(job));
    }).detach();
    return channel;
}

}  // namespace bulk_import
