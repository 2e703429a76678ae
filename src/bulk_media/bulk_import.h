#pragma once
// Adding files to Bulk Media: a job copies each media file of the dropped or picked paths into
// the bulk folder's kind folder ("Video", "Audio", "Pictures", "Text") unless a file of the same
// name and size is there, and, for a drop onto a show, into the show's media folder too. It runs
// on its own thread and reports once. The sources are never moved or changed.
#include "base/channel.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bulk_import {

inline constexpr std::size_t max_depth = 8;
inline constexpr std::size_t max_files = 5000;

struct ImportReport {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> show;  // (copied into it, already there)
    std::vector<std::filesystem::path> copied;
    std::vector<std::string> errors;  // "{file name}: {why}"
    std::uint64_t already_here = 0;
    std::uint64_t not_media = 0;
    std::uint64_t left_out = 0;  // beyond the 5000 files of one job
};

struct ImportJob {
    std::filesystem::path bulk_folder;
    std::vector<std::filesystem::path> sources;
    std::optional<std::filesystem::path> show_folder;
};

// Adds the regular files under the path, at most 8 folders deep (each folder's entries sorted by
// components, hidden ones skipped), while the list holds fewer than 5000; answers how many files
// were left out for that limit.
std::uint64_t collect_files(const std::filesystem::path& path, std::size_t depth, std::vector<std::filesystem::path>& out);
// The folder joined with the name, or "{stem} (n).{ext}" for the first n from 2 not taken.
std::filesystem::path free_name(const std::filesystem::path& folder, const std::string& name);
// Copies the file exclusively under the free name in the folder, trying the next one when a
// name is taken meanwhile; answers the new path or why it failed.
struct Copied {
    std::optional<std::filesystem::path> path;
    std::string error;
};
Copied copy_to_free_name(const std::filesystem::path& source, const std::filesystem::path& folder, const std::string& name);
// The status line: "Added 2 files to Bulk Media · 1 not media" …
std::string summary(const ImportReport& report);
// The worker's body, on the caller's thread.
ImportReport run(const ImportJob& job);
// Starts the job on a thread of its own; its report arrives on the channel answered.
std::shared_ptr<Channel<ImportReport>> start(ImportJob job);

}  // namespace bulk_import
