/*
 * Joins each listed file with its names, its stored media information and the show's file set into
 * one flat row. make_entries does the joining. One helper cuts the first folder out of the path,
 * and the other supplies a date when none was recorded. Each source behind a pointer may be null:
 * without a listing the result is empty, and without the others the fields they feed keep their
 * defaults or a fallback.
 */
#include "bulk_media/bulk_entry.h"

#include "platform/files.h"
#include "library/path_keys.h"

#include <fmt/format.h>

#include <ctime>

namespace bulk_media_window {

namespace fs = std::filesystem;

std::string local_date_text(std::uint64_t seconds) {
    // Testing before the cast also keeps huge values from turning negative in a signed time_t.
    if (seconds > static_cast<std::uint64_t>(253402300799)) return {};  // after year 9999
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    // tm_year counts from 1900 and tm_mon from 0, so 124, 0 and 5 give "2024-01-05".
    return fmt::format("{:04}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

namespace {

std::string first_folder_below_bulk(const fs::path& bulk_folder, const fs::path& path) {
    const auto key = library::relative_key(bulk_folder, path);
    if (!key) return {};
    // "Video/a/clip.mp4" gives "Video"; "clip.mp4" has no slash and gives the empty text.
    const auto slash = key->find('/');
    return slash == std::string::npos ? std::string() : key->substr(0, slash);
}

}  // namespace

std::vector<BulkEntry> make_entries(const EntrySources& sources) {
    std::vector<BulkEntry> out;
    if (!sources.listing) return out;
    out.reserve(sources.listing->size());
    std::vector<const library::MediaIndex*> indexes;
    if (sources.show_index) indexes.push_back(sources.show_index);
    if (sources.bulk_index) indexes.push_back(sources.bulk_index);
    for (const auto& item : *sources.listing) {
        BulkEntry e;
        e.path = item.path;
        e.kind = item.kind;
        e.file_name = files::lossy_text(item.name);
        const fs::path name(item.name);
        const std::string stem = name.has_stem() ? files::lossy_text(name.stem().string()) : e.file_name;
        e.display_name = library::display_name(indexes, item.path, stem);
        // Only the bulk index counts as a custom name; select() compares a typed name with this
        // one, not with display_name.
        if (sources.bulk_index)
            if (auto kept = sources.bulk_index->name_of(item.path)) e.custom_name = std::string(*kept);
        e.folder = first_folder_below_bulk(sources.bulk_folder, item.path);
        e.modified_secs = library::modified_seconds(item);
        const library::FileInfo* info = sources.bulk_info ? sources.bulk_info->get(item.path) : nullptr;
        // The listing's size wins over the stored one; 0 stands for unknown to both.
        e.size = item.size ? *item.size : (info ? info->size : 0);
        if (info) {
            e.duration = info->duration;
            e.fps = info->fps;
            e.video_codec = info->video_codec;
            e.audio = info->audio;
            e.format = info->format;
            e.unreadable = info->unreadable;
            e.width = info->width;
            e.height = info->height;
            e.measured = info->measured_by != 0 && !info->unreadable;
            e.added_known = info->added.has_value();
            e.purpose_chosen = info->purpose.has_value();
            if (info->added) e.added = *info->added;
            if (info->purpose) e.purpose = *info->purpose;
        }
        if (!e.added_known) e.added = local_date_text(e.modified_secs);
        if (!e.purpose_chosen) e.purpose = std::string(library::media_purpose(e.kind, e.width, e.height, e.file_name));
        // Matched by lower-cased name and the listing's own size. An item without a listed size is
        // never in_show, even when e.size was filled from the stored information.
        e.in_show = item.size && sources.show_files &&
                    sources.show_files->contains({library::lowercase(item.name), *item.size});
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace bulk_media_window
