#pragma once
// The files a show refers to, gathered into the keep-set that decides what the sweep of the
// generated-file folders leaves alone after a show opens.
#include "app/show/layers.h"
#include "app/show_files/recovery_snapshot.h"
#include "library/cache_folders.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace app {

// A shot's `source_ref`, its `original_source_ref` and the path of each of its slides.
void keep_shot_files(library::KeepSet& keep, const show::ShotSettings& shot);
void keep_layer_files(library::KeepSet& keep, const std::vector<Layer>& layers);

struct KeepSetSources {
    std::vector<Layer> const* open_layers = nullptr;
    // Every ".json" file in each: the shows folder in use and those the App used before. One
    // that isn't there holds no show; one that is there but can't be listed sweeps nothing.
    std::vector<std::filesystem::path> shows_folders;
    std::vector<std::filesystem::path> more_show_files;  // shows saved elsewhere (the last opened)
    // The file the open layers were just read from: its references are theirs, so it isn't read again.
    std::optional<std::filesystem::path> open_layers_file;
    std::optional<RecoverySnapshot> recovery;
    std::optional<std::filesystem::path> media_root;  // the settings' media folder
};

// None when a saved show or a shows folder couldn't be read: then no file a show might still use
// is known, and nothing may be swept.
std::optional<library::KeepSet> collect_keep_set(const KeepSetSources& sources);

}  // namespace app
