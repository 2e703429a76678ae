/*
 * Copies a tour's media and show file into the show folders, renaming a media file that differs
 * there before the tour's own takes its place. copy_tour works out both target paths, prunes if
 * asked, copies the media and leaves the show file for last, so a media failure stops it before
 * the show is overwritten. Pruning and copying are tied by the mark file, which is written only
 * into a folder that copying had to create and without which pruning does nothing. Nothing is
 * rolled back: files copied before a failure stay.
 */
#include "app/onboarding/tour_copy.h"

#include "library/trash.h"
#include "platform/files.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// Reads both files whole into memory. If either can't be read they count as different, so the
// target is renamed rather than reported as kept.
bool same_bytes(const fs::path& a, const fs::path& b) {
    auto left = files::read(a);
    auto right = files::read(b);
    return left && right && *left == *right;
}

// copy_tour_media calls this when the target was missing or has just been renamed away, so the
// overwrite option doesn't cost the operator a changed file.
korvane::Result<void> copy_over(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return korvane::fail(fmt::format("{}: {}", to.string(), error.message()));
    return {};
}

}  // namespace

fs::path before_update_path(const fs::path& file) {
    const auto stem = file.stem().string();
    const auto ext = file.extension().string();
    std::error_code error;
    for (int n = 1;; ++n) {
        const auto name = n == 1 ? fmt::format("{} (before update){}", stem, ext)
                                 : fmt::format("{} (before update {}){}", stem, n, ext);
        const auto candidate = file.parent_path() / name;
        // A name counts as free only when the check itself worked. If every check fails, the loop
        // still ends, at n = 1001.
        if (!fs::exists(candidate, error) && !error) return candidate;
        if (error && n > 1000) return candidate;  // a folder that can't be read: the rename says so
    }
}

korvane::Result<std::vector<TourMediaLine>> copy_tour_media(const fs::path& media, const fs::path& folder) {
    std::error_code error;
    // Asked before the folder is made, since afterwards it would exist in both cases. A folder
    // that was already there never gets the mark here.
    const bool made_here = !fs::exists(folder, error);
    fs::create_directories(folder, error);
    if (error) return korvane::fail(fmt::format("{}: {}", folder.string(), error.message()));
    if (made_here) std::ofstream(folder / tour_media_mark) << "made for a tour\n";
    std::vector<TourMediaLine> lines;
    if (!fs::is_directory(media, error)) return lines;
    std::vector<fs::path> sources;
    // The listing is finished before any file is touched, so a folder that fails halfway through
    // copies nothing. Sorting gives a fixed order, which directory iteration doesn't promise.
    for (fs::directory_iterator it(media, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) sources.push_back(it->path());
    if (error) return korvane::fail(fmt::format("the tour's media: {}", error.message()));
    std::sort(sources.begin(), sources.end());
    for (const auto& source : sources) {
        TourMediaLine line{TourMediaLine::Kind::Copied, source.filename().string(), {}};
        const auto target = folder / source.filename();
        if (fs::exists(target, error)) {
            if (same_bytes(source, target)) {
                line.kind = TourMediaLine::Kind::Kept;
                lines.push_back(std::move(line));
                continue;
            }
            // The operator's own version stays: kept under a free name, or not replaced at all.
            const auto kept = before_update_path(target);
            std::error_code renamed;
            fs::rename(target, kept, renamed);
            // A failed rename skips this one file and leaves the target as it is, while a failed
            // copy further down ends the whole call.
            if (renamed) {
                line.kind = TourMediaLine::Kind::NotReplaced;
                lines.push_back(std::move(line));
                continue;
            }
            line.kind = TourMediaLine::Kind::Renamed;
            line.renamed_to = kept.filename().string();
        }
        if (auto copied = copy_over(source, target); !copied) return std::unexpected(copied.error());
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> prune_tutorial_media(const fs::path& media, const fs::path& folder) {
    std::vector<std::string> moved;
    std::error_code error;
    if (!fs::is_regular_file(folder / tour_media_mark, error)) return moved;
    std::vector<fs::path> files;
    // Skipping names that start with a dot also spares the mark itself, so the folder can be
    // pruned again next time.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && !it->path().filename().string().starts_with(".")) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::error_code missing;
        if (fs::exists(media / file.filename(), missing)) continue;
        if (library::move_to_trash(file)) moved.push_back(file.filename().string());
    }
    return moved;
}

korvane::Result<TourCopy> copy_tour(const fs::path& folder, const fs::path& file, const std::string& name,
                                    const fs::path& shows, const fs::path& media_root, bool prune) {
    TourCopy copy;
    copy.show = shows / fmt::format("{}.json", name);
    copy.media = show::ProjectFile::media_folder_in(media_root, copy.show);
    // Pruning runs before copying, so a file renamed to "(before update)" by this start survives
    // it. A later pruned start moves it to the Trash, because the tour's media has no such name.
    if (prune) copy.pruned = prune_tutorial_media(folder / "media", copy.media);
    auto lines = copy_tour_media(folder / "media", copy.media);
    if (!lines) return std::unexpected(lines.error());
    copy.lines = std::move(*lines);
    std::error_code error;
    fs::create_directories(shows, error);
    // Unlike the media, an existing show of this name is overwritten without a copy being kept.
    if (!error) fs::copy_file(file, copy.show, fs::copy_options::overwrite_existing, error);
    if (error) return korvane::fail(fmt::format("{}: {}", copy.show.string(), error.message()));
    return copy;
}

std::string tour_media_line_text(const TourMediaLine& line) {
    switch (line.kind) {
        case TourMediaLine::Kind::Copied: return "copied " + line.file;
        case TourMediaLine::Kind::Kept: return "kept " + line.file;
        case TourMediaLine::Kind::Renamed: return fmt::format("renamed {} -> {}", line.file, line.renamed_to);
        case TourMediaLine::Kind::NotReplaced: return "not replaced " + line.file;
    }
    return {};
}

}  // namespace app
