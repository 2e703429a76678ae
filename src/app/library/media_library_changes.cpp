// The media library as the rest of the window changes it: the Library's focus and kinds, the
// ffmpeg in use, files added, details and trim checks asked for, and the Bulk Media folder's
// listing and information.
#include "app/library/library_desk.h"

#include "app/library/file_view.h"
#include "app/library/media_library.h"
#include "bulk_media/copy_to_show.h"
#include "diagnostics/log.h"
#include "library/path_keys.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

std::optional<library_table::LibraryAction> LibraryDesk::focus_library_file(const std::optional<std::filesystem::path>& file) {
    return library_->tab.sync_selection(file);
}

// The kinds are replaced as a set, so earlier picks are gone, and the show-all flag is cleared
// along with them.
void LibraryDesk::list_only_pictures() {
    library_->tab.kinds = {media::MediaKind::Picture};
    library_->show_all_kinds = false;
}

// Unlike focus_library_file, this drops the action that sync_selection answers with, so the caller
// gets nothing to carry out.
void LibraryDesk::show_new_file(const std::filesystem::path& file) {
    library_->show_all_kinds = false;
    (void)library_->tab.sync_selection(file);
}

void LibraryDesk::use_ffmpeg(const std::optional<std::string>& path) { library_->ffmpeg_override = path; }

void LibraryDesk::start_frame_header_budget() { library_->start_frame_header_budget(); }

// Only the remembered path is cleared; the show's listing, index and measurements stay as they
// are.
void LibraryDesk::forget_listed_show_folder() { library_->show_folder.reset(); }

// Adds to a running count that copy_bulk_to_show raises too, so several additions sum up.
void LibraryDesk::note_files_added(std::uint64_t count) { library_->files_added += count; }

void LibraryDesk::read_media_details(const std::filesystem::path& file) { library_->read_details(file); }

std::optional<std::string> LibraryDesk::media_trim_reason(const std::filesystem::path& file, bool sound) {
    return library_->trim_reason(file, sound);
}

void LibraryDesk::rescan_bulk(const std::optional<std::filesystem::path>& folder) { library_->rescan_bulk(folder); }

void LibraryDesk::cancel_bulk_scan() { library_->cancel_bulk_scan(); }

// Takes the file out of the measurements, the names and the listing held in memory, without
// listing the folder again. A failed save is only logged and the next step still runs, so the file
// leaves the listing either way.
void LibraryDesk::forget_bulk_file(const std::filesystem::path& file) {
    auto& folder = library_->bulk;
    folder.info.remove(file);
    if (auto saved = folder.info.save(); !saved) diagnostics::log(fmt::format("Couldn't save Bulk Media measurements: {}", saved.error()));
    // The names are saved only when set_name answers true, while the measurements above are saved
    // on each call.
    if (folder.index.set_name(file, "")) {
        if (auto saved = folder.index.save(); !saved) diagnostics::log(fmt::format("Couldn't save Bulk Media names: {}", saved.error()));
    }
    std::erase_if(folder.listing, [&](const library::MediaEntry& entry) { return library::same_path(entry.path, file); });
    // The listing was edited in place, so its id moves on to mark it as changed, even when no
    // entry matched.
    ++folder.listing_id;
}

// Answers the save's error text, or none on success. After a failed save the new purpose is still
// set in memory.
std::optional<std::string> LibraryDesk::set_bulk_purpose(const std::filesystem::path& file, const std::optional<std::string>& purpose) {
    auto& info = library_->bulk.info;
    info.set_optional_text(file, purpose);
    if (auto saved = info.save(); !saved) return saved.error();
    return std::nullopt;
}

std::optional<std::string> LibraryDesk::date_bulk_files(const std::filesystem::path& folder,
                                                        const std::vector<std::filesystem::path>& files, const std::string& date) {
    auto& info = library_->bulk.info;
    // Dates must go into the cache of `folder`: one without a root, or belonging to another
    // folder, is replaced by that folder's own before anything is set.
    if (info.root.empty() || !library::same_path(info.root, folder)) info = library::MediaInfoCache::load(folder);
    for (const auto& file : files) info.set_text(file, date);
    // One save covers all the files, and its error is the only one reported.
    if (auto saved = info.save(); !saved) return saved.error();
    return std::nullopt;
}

bulk_media_window::CopyToShowResult LibraryDesk::copy_bulk_to_show(const std::vector<std::string>& paths) {
    auto& library = *library_;
    auto result = bulk_media_window::copy_to_show(paths, hooks_->show_media_folder(), library.show.listing, library.bulk.index,
                                                  library.show.index);
    // Only files counted as copied are added: five paths of which three were copied raise the
    // count by 3.
    library.files_added += result.copied;
    return result;
}

app::ui::FileViewOutcome LibraryDesk::library_file_view(const ui::FileFor& target, float action_height,
                                                        std::optional<std::filesystem::path>& pending_removal,
                                                        std::vector<library_table::LibraryAction>& events, MediaHost* media,
                                                        std::optional<ui::FileTextPreview>* text_preview) {
    return ui::file_view(library_->tab, target, action_height, pending_removal, events, media, text_preview);
}

}  // namespace app
