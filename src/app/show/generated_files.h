#pragma once
// The files a show refers to, gathered into the keep-set that decides what the sweep of the
// generated-file folders leaves alone after a show opens.
#include "show_records/live/layers.h"
#include "app/show/recovery_snapshot.h"
#include "library/cache_folders.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace app {

// A shot's `source_ref`, its `original_source_ref` and the path of each of its slides.
void keep_shot_files(library::KeepSet& keep, const show::ShotSettings& shot);
void keep_layer_files(library::KeepSet& keep, const std::vector<Layer>& layers);

// The files the show saved in `file` names, its references resolved against `media_root`; false
// when it is there but isn't a show that can be read.
bool keep_show_file(library::KeepSet& keep, const std::filesystem::path& file,
                    const std::optional<std::filesystem::path>& media_root);

// What each show file read for a sweep names, kept by its path with the file's size and time of
// writing: a show unchanged since the last sweep isn't read again. One sweep at a time uses it.
class ShowUsesCache {
public:
    // The files `file` names, its references resolved against `media_root`; none when it is there
    // but can't be read as a show.
    std::optional<std::shared_ptr<const library::KeepSet>> uses(const std::filesystem::path& file,
                                                               const std::optional<std::filesystem::path>& media_root);

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        std::optional<std::filesystem::path> media_root;
        std::shared_ptr<const library::KeepSet> uses;
    };
    std::map<std::filesystem::path, Entry> entries_;
};

struct KeepSetSources {
    std::vector<Layer> const* open_layers = nullptr;
    library::KeepSet kept;  // files known kept already (the open show's, gathered on the frame)
    // Every ".json" file in each: the shows folder in use and those the App used before. One
    // that isn't there holds no show; one that is there but can't be listed sweeps nothing.
    std::vector<std::filesystem::path> shows_folders;
    std::vector<std::filesystem::path> more_show_files;  // shows saved elsewhere (the last opened)
    // The file the open show was just read from: its references are those of `open_layers` or
    // `kept`, so it isn't read again.
    std::optional<std::filesystem::path> open_layers_file;
    std::optional<RecoverySnapshot> recovery;
    std::optional<std::filesystem::path> media_root;  // the settings' media folder
};

// None when a saved show or a shows folder couldn't be read: then no file a show might still use
// is known, and nothing may be swept.
// With `cache`, a show read by an earlier collection and unchanged since is not read again.
std::optional<library::KeepSet> collect_keep_set(const KeepSetSources& sources, ShowUsesCache* cache = nullptr);

}  // namespace app
