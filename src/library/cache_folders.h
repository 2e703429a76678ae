#pragma once
// The folders of files Korvane generates from the operator's media, all under the per-user cache
// folder, and the sweep that removes the generated files no show needs any more. Naming a folder
// only builds the path; the first writer creates it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace library {

std::filesystem::path posters_dir();
std::filesystem::path image_composites_dir();
std::filesystem::path video_trims_dir();
std::filesystem::path compiled_clips_dir();

// Files some show still refers to, compared component by component ("a//b" is "a/b").
class KeepSet {
public:
    void add(const std::filesystem::path& path);
    void add(const std::string& path) {
        // Shots of one show often name the same file one after another: it is held already.
        if (path.empty() || path == last_added_) return;
        add(std::filesystem::path(path));
        last_added_ = path;
    }
    // Everything `other` holds, shared rather than copied: a large show's set is kept between
    // sweeps and would cost more to copy than to look into.
    void add(std::shared_ptr<const KeepSet> other) {
        if (other) shared_.push_back(std::move(other));
    }
    bool holds(const std::filesystem::path& path) const;
    bool empty() const;
    std::size_t size() const;  // the files held, counted once in each set that holds them

private:
    bool holds_normal(const std::string& normal) const;

    // Normal paths as text: each generated file is looked up in every show's set, so the lookup
    // hashes once rather than comparing paths part by part.
    std::unordered_set<std::string> kept_;
    std::vector<std::shared_ptr<const KeepSet>> shared_;
    std::string last_added_;
};

// A generated file younger than this stays whatever the keep-set says: a show saved somewhere
// we cannot see may have made it moments ago.
inline constexpr std::chrono::hours sweep_grace{24};

// Removes the regular files of `folder` that the keep-set doesn't hold and that are older than
// the grace; sub-folders, links and files that can't be read are left alone. Answers how many
// files went.
std::size_t sweep_cache_dir(const std::filesystem::path& folder, const KeepSet& keep,
                            std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

// The sweep after a show opens: "compiled_clips", "video_trims", then "image_composites"
// ("posters" is never swept). Answers how many files went.
std::size_t sweep_generated_files(const KeepSet& keep,
                                  std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

}  // namespace library
