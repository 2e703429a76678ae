#pragma once
// How a show's file references become names inside a travel pack, and back. Packing names
// each used file once, in the order the show first refers to it: "cache/…" for the cache
// folder's files, "media/…" for the show media folder's and, under the pack prefix, for files
// that lie anywhere else. Unpacking points references at the names files were stored under,
// and clears references that would reach outside the show's own folders.
#include "show_records/layer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace travel_pack {

namespace fs = std::filesystem;

struct PackSource {
    std::string entry;  // "media/intro.mov", "cache/trims/a.mov"
    fs::path file;
    bool operator==(const PackSource&) const = default;
};

struct ExportContext {
    fs::path media_folder;  // the show media folder, against which relative references resolve
    fs::path cache_folder;
    std::string prefix;     // "Imported/{show}": files from outside the show media folder
    std::vector<PackSource> entries;  // in order of first use, each entry name once
    std::map<std::string, std::string> names_by_path;  // absolute path → its name under the prefix
    std::set<std::string> assigned;                    // names given under the prefix
    std::vector<std::string> unusable;  // references that would leave their folder: packed as nothing

    void add(std::string entry, fs::path file);
};

// One reference made into its pack form, its file added to the entries.
void pack_export_ref(ExportContext& context, std::string& reference);
// Every media reference of the document's shots, in walking order.
void pack_export_refs(ExportContext& context, std::vector<show::LayerSpec>& layers);

enum class PackFolder : std::uint8_t { Media, Cache };
// (pack folder, name as packed) → name as stored, for the files stored under a new name.
using ImportMap = std::map<std::pair<PackFolder, std::string>, std::string>;

// The reference pointed at the name its file was stored under (unchanged when it has none).
void pack_import_ref(const ImportMap& map, std::string& reference);

// An unpacked show's references: each one that is absolute, or whose pieces would leave the
// show media folder or the cache folder, is cleared and listed in `refused`; the others go
// through the import map.
struct ImportedRefs {
    std::vector<std::string> refused;
};
ImportedRefs pack_import_refs(const ImportMap& map, std::vector<show::LayerSpec>& layers, const fs::path& media_folder,
                              const fs::path& cache_folder);

}  // namespace travel_pack
