/*
 * Rewrites the file references in a show's layers on both sides of a pack. On export, a reference
 * becomes an entry in the ExportContext and is changed to the name that entry carries, so the two
 * agree; one that can't be used is listed and left as it was. On import, a reference is first
 * tested against its folder, then looked up in the ImportMap of files stored under new names. Both
 * directions reach the references through rewrite_media_fields, which hands them over to be
 * changed in place.
 */
#include "travel_pack/pack_refs.h"

#include "base/text_lines.h"
#include "platform/paths.h"
#include "show_records/media_fields.h"
#include "show_records/media_refs.h"
#include "travel_pack/pack_names.h"

#include <fmt/format.h>

namespace travel_pack {

namespace {

// Marks a reference into the cache folder: "cache:a.bin" travels as the entry "cache/a.bin".
constexpr std::string_view cache_prefix = "cache:";

// The reference's pieces joined with "/", without empty and "." pieces; none when a piece would
// leave its folder or holds a character the importer refuses (":").
std::optional<std::string> clean_relative(std::string_view reference) {
    // "a//./b.mov" gives "a/b.mov", while "a/../b.mov" gives none even though it stays inside.
    std::string joined;
    for (std::size_t start = 0; start <= reference.size();) {
        const auto slash = std::min(reference.find('/', start), reference.size());
        const auto piece = reference.substr(start, slash - start);
        start = slash + 1;
        if (piece.empty() || piece == ".") continue;
        if (piece == ".." || piece.find('\0') != std::string_view::npos || piece.find(':') != std::string_view::npos ||
            piece.find('\\') != std::string_view::npos)
            return std::nullopt;
        if (!joined.empty()) joined += '/';
        joined += piece;
    }
    if (joined.empty()) return std::nullopt;
    return joined;
}

// A name under the prefix for a file from anywhere: its file name made fit for an entry, then
// numbered until it is free.
std::string name_under_prefix(ExportContext& context, const fs::path& file) {
    // A path seen before gets its earlier name, so a file used twice travels once.
    if (auto known = context.names_by_path.find(file.string()); known != context.names_by_path.end())
        return known->second;
    std::string file_name = text_lines::lossy_utf8(file.filename().string());
    for (char& c : file_name)
        if (c == ':' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '-';
    if (file_name.empty() || file_name == "." || file_name == "..") file_name = "file";
    std::string candidate = context.prefix + "/" + file_name;
    // "/x/clip.mov" and "/y/clip.mov" become "clip.mov" and "clip (2).mov" below the prefix.
    for (unsigned n = 2; context.assigned.contains(candidate); ++n)
        candidate = context.prefix + "/" + numbered_name(file_name, n);
    context.assigned.insert(candidate);
    context.names_by_path.emplace(file.string(), candidate);
    return candidate;
}

}  // namespace

void ExportContext::add(std::string entry, fs::path file) {
    // The first entry of a name wins, which keeps the entries in the order of first use.
    for (const auto& known : entries)
        if (known.entry == entry) return;
    entries.push_back({std::move(entry), std::move(file)});
}

void pack_export_ref(ExportContext& context, std::string& reference) {
    if (reference.empty()) return;
    if (reference.starts_with(cache_prefix)) {
        auto name = clean_relative(std::string_view(reference).substr(cache_prefix.size()));
        // There is no renaming for cache files: one with a refused piece is unusable.
        auto file = name ? paths::join_relative(context.cache_folder, *name) : korvane::fail("unusable");
        if (!file) {
            context.unusable.push_back(reference);
            return;
        }
        context.add("cache/" + *name, *file);
        reference = std::string(cache_prefix) + *name;  // the same file, in the form its entry is named
        return;
    }
    if (show::media_refs::is_absolute_reference(reference)) {
        const fs::path file(reference);
        const std::string name = name_under_prefix(context, file);
        context.add("media/" + name, file);
        // The absolute path gives way to the packed name, which import() can resolve in its own
        // media folder.
        reference = name;
        return;
    }
    auto name = clean_relative(reference);
    auto file = name ? paths::join_relative(context.media_folder, *name) : korvane::fail("unusable");
    if (!file) {
        // A piece the importer would refuse: the file travels under the prefix instead, when it
        // lies inside the show media folder at all.
        auto inside = paths::join_relative(context.media_folder, reference);
        if (!inside) {
            context.unusable.push_back(reference);
            return;
        }
        // "reels/a:b.mov" lands here for its ":" and travels as "a-b.mov" below the prefix.
        const std::string renamed = name_under_prefix(context, *inside);
        context.add("media/" + renamed, *inside);
        reference = renamed;
        return;
    }
    context.add("media/" + *name, *file);
    reference = *name;
}

void pack_export_refs(ExportContext& context, std::vector<show::LayerSpec>& layers) {
    show::rewrite_media_fields(layers, [&](std::string& reference) { pack_export_ref(context, reference); });
}

// With "a.bin" stored as "a (2).bin", "cache:a.bin" becomes "cache:a (2).bin". The folder is part
// of the key, so a media file of the same name isn't touched.
void pack_import_ref(const ImportMap& map, std::string& reference) {
    if (reference.starts_with(cache_prefix)) {
        auto found = map.find({PackFolder::Cache, reference.substr(cache_prefix.size())});
        if (found != map.end()) reference = std::string(cache_prefix) + found->second;
        return;
    }
    if (auto found = map.find({PackFolder::Media, reference}); found != map.end()) reference = found->second;
}

ImportedRefs pack_import_refs(const ImportMap& map, std::vector<show::LayerSpec>& layers, const fs::path& media_folder,
                              const fs::path& cache_folder) {
    ImportedRefs imported;
    show::rewrite_media_fields(layers, [&](std::string& reference) {
        const bool cache = reference.starts_with(cache_prefix);
        // The prefix comes off first, as the rest is what must stay inside the cache folder.
        const bool inside =
            cache ? paths::join_relative(cache_folder, std::string_view(reference).substr(cache_prefix.size())).has_value()
                  : !show::media_refs::is_absolute_reference(reference) &&
                        paths::join_relative(media_folder, reference).has_value();
        if (!inside) {
            // The text is noted before it is cleared; import() adds it to the summary's missing
            // files.
            imported.refused.push_back(reference);
            reference.clear();
            return;
        }
        // Comes after the test, so a refused reference is never looked up in the map.
        pack_import_ref(map, reference);
    });
    return imported;
}

}  // namespace travel_pack
