/*
 * Gathers the files named by the open show, the saved shows and the recovery snapshot into one
 * keep-set. Each source ends in the same per-shot step, and stored documents first have their
 * references resolved against the media folder. A saved show that can't be read abandons the whole
 * collection, because a partial set would let files still in use be swept. The optional cache
 * carries results from one collection to the next.
 */
#include "app/show/generated_files.h"

#include "diagnostics/log.h"
#include "show_format/show_file_reading.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace fs = std::filesystem;

void keep_shot_files(library::KeepSet& keep, const show::ShotSettings& shot) {
    keep.add(shot.source_ref);
    if (shot.original_source_ref) keep.add(*shot.original_source_ref);
    for (const auto& slide : shot.slideshow.slides) keep.add(slide.path);
}

void keep_layer_files(library::KeepSet& keep, const std::vector<Layer>& layers) {
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots) keep_shot_files(keep, shot);
}

namespace {

// The references of a stored document, resolved as opening it would resolve them.
void keep_document_files(library::KeepSet& keep, const show::ProjectFile& document,
                         const std::optional<fs::path>& show_file, const std::optional<fs::path>& media_root) {
    // Without a media root the base stays empty, and to_shot is given none.
    std::optional<fs::path> base;
    if (media_root) base = show::ProjectFile::media_folder_in(*media_root, show_file);
    for (const auto& layer : document.layers)
        for (const auto& spec : layer.shots) keep_shot_files(keep, spec.to_shot(base));
}

}  // namespace

bool keep_show_file(library::KeepSet& keep, const fs::path& file, const std::optional<fs::path>& media_root) {
    auto read = show_format::load_with_document(file);
    if (!read) return false;
    // A file that loads without a document still counts as read and adds nothing.
    if (read->document) keep_document_files(keep, *read->document, file, media_root);
    return true;
}

std::optional<std::shared_ptr<const library::KeepSet>> ShowUsesCache::uses(const fs::path& file,
                                                                          const std::optional<fs::path>& media_root) {
    // Looked at before the read: a file written during it differs next time and is read again.
    std::error_code size_ec, time_ec;
    const auto size = fs::file_size(file, size_ec);
    const auto written = fs::last_write_time(file, time_ec);
    // If either the size or the time can't be had, the cache is neither consulted nor filled, as a
    // later change couldn't be noticed.
    const bool known = !size_ec && !time_ec;
    const auto normal = file.lexically_normal();
    if (known) {
        // The media root is compared too, because the same file resolves to other paths under
        // another root.
        const auto found = entries_.find(normal);
        if (found != entries_.end() && found->second.size == size && found->second.written == written &&
            found->second.media_root == media_root)
            return found->second.uses;
    }
    auto keep = std::make_shared<library::KeepSet>();
    if (!keep_show_file(*keep, file, media_root)) {
        // A failed read drops the older entry, so files from an earlier version aren't returned
        // for it.
        entries_.erase(normal);
        return std::nullopt;
    }
    if (known) entries_[normal] = Entry{size, written, media_root, keep};
    else entries_.erase(normal);
    return keep;
}

std::optional<library::KeepSet> collect_keep_set(const KeepSetSources& sources, ShowUsesCache* cache) {
    library::KeepSet keep = sources.kept;
    if (sources.open_layers) keep_layer_files(keep, *sources.open_layers);
    auto unreadable = [](const char* what) {
        diagnostics::log(fmt::format("[cache] {} couldn't be read; generated files not swept", what));
        return std::nullopt;
    };
    // Each show file is read once: the folder's files, the ones saved elsewhere and the open
    // show's own file may name the same file.
    std::vector<fs::path> read;
    // Listing the open show's file as already read makes keep_once pass over it wherever it turns
    // up.
    if (sources.open_layers_file) read.push_back(sources.open_layers_file->lexically_normal());
    auto keep_once = [&](const fs::path& file) {
        auto normal = file.lexically_normal();
        // A repeat returns true, since it is no failure: the first read has already added its
        // files or ended the collection.
        if (std::find(read.begin(), read.end(), normal) != read.end()) return true;
        read.push_back(std::move(normal));
        if (!cache) return keep_show_file(keep, file, sources.media_root);
        auto uses = cache->uses(file, sources.media_root);
        if (!uses) return false;
        keep.add(std::move(*uses));
        return true;
    };
    for (const auto& folder : sources.shows_folders) {
        std::error_code ec;
        // Only a folder known to be absent is skipped. If the test itself fails, the listing below
        // is still tried and reports its own error.
        if (!fs::exists(folder, ec) && !ec) continue;
        fs::directory_iterator it(folder, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            if (!keep_once(it->path())) return unreadable("a saved show");
        }
        // Checked after the loop, this catches both a folder that can't be opened and a listing
        // that breaks off halfway.
        if (ec) return unreadable("a shows folder");
    }
    for (const auto& file : sources.more_show_files) {
        std::error_code gone;
        if (!fs::exists(file, gone)) continue;
        if (!keep_once(file)) return unreadable("a saved show");
    }
    if (sources.recovery) {
        // The snapshot may have no show path, in which case its media folder is worked out without
        // one.
        std::optional<fs::path> file;
        if (sources.recovery->show_path) file = fs::path(*sources.recovery->show_path);
        keep_document_files(keep, sources.recovery->content, file, sources.media_root);
    }
    return keep;
}

}  // namespace app
