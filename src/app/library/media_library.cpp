/*
 * Looks after two folders, the show's and Bulk Media's, each with a listing, a name index and a
 * cache of measurements. A rescan starts a listing worker; intake, which has to be called again
 * and again, takes the finished listing, starts a pass that measures files without current facts,
 * and stores what comes back. The probing threads only send through channels, so the folders'
 * state changes on the calling thread alone. Every change to a listing here also raises its
 * listing_id, which refresh_rows uses to see that the tab's rows are out of date.
 */
#include "app/library/media_library.h"

#include "app/library/poster_shelf.h"
#include "graphics/picture_size.h"

#include "app/ui/labels.h"
#include "base/siphash.h"
#include "diagnostics/log.h"
#include "library/library_item.h"
#include "library/path_keys.h"
#include "library/probe.h"
#include "library/trash.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>

namespace app {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Leaves the slot empty and accepts one that already is, so callers need not check first.
void stop_worker(std::optional<library::MediaWorker>& worker) {
    if (worker) worker->stop();
    worker.reset();
}

// A listing that arrived replaces the folder's entries; answers it (without its entries).
std::optional<library::MediaListing> take_listing(MediaFolder& folder) {
    if (!folder.worker) return std::nullopt;
    auto listing = folder.worker->results->try_recv();
    // Nothing received yet: the worker stays in its slot and is asked again at the next intake.
    if (!listing) return std::nullopt;
    stop_worker(folder.worker);
    folder.listing = std::move(listing->entries);
    ++folder.listing_id;
    folder.truncated = listing->stop == library::ListStop::LimitReached;
    return listing;
}

// The readable stem of a file, or a recording's title.
std::string fallback_name(const library::MediaEntry& entry) {
    const fs::path name(entry.name);
    // Only the last extension goes: "clip.final.mov" gives "clip.final".
    std::string stem = name.has_stem() ? lossy_text(name.stem().string()) : entry.name;
    if (auto title = library::recording_title(stem)) return *title;
    return stem;
}

}  // namespace

// Ending the passes also saves what they measured. The detached probe threads are not waited for;
// they work on their own copies and never touch this object.
MediaLibrary::~MediaLibrary() {
    stop_worker(show.worker);
    stop_worker(bulk.worker);
    stop_measuring(bulk);
    stop_measuring(show);
}

// Reads the names again at once and leaves the listing to a worker, so the rows follow in a later
// intake. Without a folder the listing is emptied here and no worker starts.
void MediaLibrary::rescan_show(const std::optional<fs::path>& folder) {
    show_folder = folder;
    image_sizes_.clear();  // a file changed since is read again
    if (!folder) {
        show.listing.clear();
        ++show.listing_id;
        stop_worker(show.worker);
        show.truncated = false;
        return;
    }
    std::error_code ec;
    fs::create_directories(*folder, ec);  // a failure shows as an empty listing
    auto loaded = library::MediaIndex::load(*folder);
    show.index = std::move(loaded.index);
    if (loaded.warning) status_(*loaded.warning, true);
    // Must come before the cache is replaced: results still waiting in the channel belong to the
    // old folder and are stored and saved there.
    stop_measuring(show);
    // The cache is loaded only for another folder or when none was loaded yet; a rescan of the
    // same folder keeps the measurements in memory.
    if (!library::same_path(*folder, show.info.root) || show.info.root.empty()) {
        std::optional<std::string> warning;
        show.info = library::MediaInfoCache::load(*folder, &warning);
        if (warning) diagnostics::log(*warning);
    }
    show.truncated = false;
    // The old worker goes first, and its results with it, so a late listing of the previous folder
    // cannot land in this one.
    stop_worker(show.worker);
    show.worker = library::start_media_worker(*folder, media_list_limits);
}

// Works like rescan_show, but does not create the folder when it is missing.
void MediaLibrary::rescan_bulk(const std::optional<fs::path>& folder) {
    bulk_folder = folder;
    stop_measuring(bulk);
    if (!folder) {
        bulk.listing.clear();
        ++bulk.listing_id;
        stop_worker(bulk.worker);
        stop_measuring(bulk);
        return;
    }
    auto loaded = library::MediaIndex::load(*folder);
    bulk.index = std::move(loaded.index);
    if (loaded.warning) status_(*loaded.warning, true);
    stop_measuring(bulk);
    if (!library::same_path(*folder, bulk.info.root) || bulk.info.root.empty()) {
        std::optional<std::string> warning;
        bulk.info = library::MediaInfoCache::load(*folder, &warning);
        if (warning) diagnostics::log(*warning);
        // Another folder's files must not stay listed under the new root. A rescan of the same
        // folder keeps its listing until the new one arrives.
        bulk.listing.clear();
        ++bulk.listing_id;
    }
    bulk.truncated = false;
    stop_worker(bulk.worker);
    bulk.worker = library::start_media_worker(*folder, media_list_limits);
}

// Counts the show's folder only, from the start of its listing to the end of its measuring; Bulk
// Media's work does not show here.
bool MediaLibrary::busy() const { return show.worker.has_value() || show.measuring.has_value(); }

// Gives up a listing under way. The entries already held stay, and a measuring pass goes on.
void MediaLibrary::cancel_bulk_scan() { stop_worker(bulk.worker); }

// The listings come first, so a pass over new entries starts in the same call that received them.
void MediaLibrary::intake(std::chrono::steady_clock::time_point now) {
    if (auto listing = take_listing(show)) {
        if (show.truncated)
            status_(fmt::format("Media Library: stopped after {} files ({} items scanned). This folder is very "
                                "large — point the library at a dedicated media folder to see everything.",
                                show.listing.size(), listing->visited),
                    false);
        // Ending the old pass first puts its results into the cache, so start_measuring skips
        // those files instead of probing them twice.
        stop_measuring(show);
        start_measuring(show);
    }
    if (take_listing(bulk)) {
        stop_measuring(bulk);
        start_measuring(bulk);
    }
    take_details();
    take_trim_checks();
    // Bulk Media first, then the show's folder.
    take_media_measurements(bulk.measuring, bulk.info, now);
    take_media_measurements(show.measuring, show.info, now);
}

namespace {

// A failed save is only logged; the measurements stay in memory for the next try.
void save_media_measurements(library::MediaInfoCache& cache) {
    if (auto saved = cache.save(); !saved) diagnostics::log("Couldn't save media measurements: " + saved.error());
}

}  // namespace

// Answers whether the file belongs to this cache, not whether measuring worked: a failed probe is
// stored as well and answers true.
bool store_measurement(library::MediaInfoCache& cache, Measurement measured) {
    // A folder changed under a pass that was not stopped: its files are not this cache's.
    if (!library::relative_key(cache.root, measured.path)) return false;
    if (measured.result) {
        cache.insert(measured.path, std::move(*measured.result));
        return true;
    }
    diagnostics::log(fmt::format("Couldn't measure {}: {}", paths::display(measured.path), measured.result.error()));
    // The failure is kept with the size, time and rules it was tried under, which gives is_current
    // the facts to decide whether the file needs another probe.
    library::FileInfo failed;
    failed.size = measured.size.value_or(0);
    failed.modified = measured.modified;
    failed.measured_by = library::measuring_rules;
    failed.unreadable = measured.result.error();
    cache.insert(measured.path, std::move(failed));
    return true;
}

// Moves what the pass has sent so far into the cache. While the pass runs, the cache is saved when
// more than 3 seconds have gone by since the last save, so a long pass does not write the file for
// each result; the end of the pass brings one more save.
void take_media_measurements(std::optional<MeasuringPass>& slot, library::MediaInfoCache& cache,
                             std::chrono::steady_clock::time_point now) {
    if (!slot) return;
    // Read the flag first: a pass that has finished has sent everything before it.
    const bool finished = slot->finished->load();
    for (auto& measured : slot->results->drain())
        if (store_measurement(cache, std::move(measured))) ++slot->taken;
    if (finished || now - slot->last_save > 3s) {
        slot->last_save = now;
        save_media_measurements(cache);
    }
    // Emptying the slot is what makes busy() turn false for the show's folder.
    if (finished) slot.reset();
}

// Probes the files one after another. Cancel is looked at between files only, so a probe already
// running goes to its end; a send that fails ends the batch too.
void run_probe_batch(const std::vector<ProbeItem>& items, const std::atomic<bool>& cancel,
                     const Sender<Measurement>& sender, const ProbeFile& probe) {
    for (const auto& item : items) {
        if (cancel.load()) return;
        if (!sender.send(Measurement{item.path, item.size, item.modified, probe(item)})) return;
    }
}

// Queues the entries whose size is known and whose stored measurement is missing or out of date.
// Any earlier pass must be stopped before, since the slot is overwritten.
void MediaLibrary::start_measuring(MediaFolder& folder) {
    std::vector<ProbeItem> jobs;
    for (const auto& entry : folder.listing) {
        if (!entry.size) continue;
        const auto modified = library::modified_seconds(entry);
        const auto* stored = folder.info.get(entry.path);
        if (stored && library::is_current(*stored, entry.size, modified)) continue;
        jobs.push_back({entry.path, entry.kind, *entry.size, modified});
    }
    // With nothing to measure the slot stays empty, so no thread starts and busy() does not wait.
    if (jobs.empty()) return;
    MeasuringPass pass{std::make_shared<Channel<Measurement>>(), std::make_shared<std::atomic<bool>>(false),
                       std::make_shared<std::atomic<bool>>(false), jobs.size(), std::chrono::steady_clock::now(), 0};
    files_sent_to_measure += jobs.size();
    Sender<Measurement> sender(pass.results);
    std::thread([jobs = std::move(jobs), sender, cancel = pass.cancel, finished = pass.finished,
                 ffmpeg = ffmpeg_override] {
        run_probe_batch(jobs, *cancel, sender, [&](const ProbeItem& item) {
            return library::probe_media_file(item.path, item.kind, item.size, item.modified, ffmpeg);
        });
        // Set after the last send; take_media_measurements relies on this order when it reads the
        // flag before draining.
        finished->store(true);
    }).detach();
    // The thread already runs by now, but it holds its own shares of the channel and flags, so
    // moving the pass does not disturb it.
    folder.measuring = std::move(pass);
}

// Measures a single video or audio file on a thread of its own, without waiting for the folder's
// pass to reach it. Nothing happens when the file is being read already, is not listed, has no
// known size, or has a current measurement.
void MediaLibrary::read_details(const fs::path& path) {
    if (details_reading_.contains(path)) return;
    for (MediaFolder* folder : {&show, &bulk}) {
        // The folder is chosen by its cache's root, the show's first; the first one that holds the
        // path settles the matter, found in its listing or not.
        if (!library::relative_key(folder->info.root, path)) continue;
        const auto entry = std::find_if(folder->listing.begin(), folder->listing.end(),
                                        [&](const library::MediaEntry& e) { return library::same_path(e.path, path); });
        if (entry == folder->listing.end() || !entry->size) return;
        if (entry->kind != media::MediaKind::Video && entry->kind != media::MediaKind::Audio) return;
        const auto modified = library::modified_seconds(*entry);
        if (const auto* stored = folder->info.get(path); stored && library::is_current(*stored, entry->size, modified))
            return;
        details_reading_.insert(path);
        if (!details_) details_ = std::make_shared<Channel<Measurement>>();
        std::vector<ProbeItem> job{{entry->path, entry->kind, *entry->size, modified}};
        std::thread([job = std::move(job), sender = Sender<Measurement>(details_), ffmpeg = ffmpeg_override] {
            // run_probe_batch wants a cancel flag; a single file has no later one to skip, so this
            // one stays clear.
            const std::atomic<bool> never{false};
            run_probe_batch(job, never, sender, [&](const ProbeItem& item) {
                return library::probe_media_file(item.path, item.kind, item.size, item.modified, ffmpeg);
            });
        }).detach();
        return;
    }
}

// Unlike a pass, this saves after each file, as only a few are read this way.
void MediaLibrary::take_details() {
    if (!details_) return;
    for (auto& measured : details_->drain()) {
        details_reading_.erase(measured.path);
        for (MediaFolder* folder : {&show, &bulk})
            if (store_measurement(folder->info, measured)) {
                save_media_measurements(folder->info);
                break;
            }
    }
}

namespace {

// The file as it is now: its size and modification time, none when it cannot be read.
std::optional<std::pair<std::uint64_t, fs::file_time_type>> file_version(const fs::path& path) {
    // With an error code a vanished or unreadable file gives none instead of throwing.
    std::error_code failed;
    const auto size = fs::file_size(path, failed);
    if (failed) return std::nullopt;
    const auto modified = fs::last_write_time(path, failed);
    if (failed) return std::nullopt;
    return std::pair{static_cast<std::uint64_t>(size), modified};
}

}  // namespace

// Answers at once from what is remembered and has a new or changed file checked in the background.
// None can therefore also mean that the first check is still out. If a checked 5 MB file is
// replaced by one of 7 MB, the old answer stands until intake has taken the new one.
std::optional<std::string> MediaLibrary::trim_reason(const fs::path& path, bool sound) {
    const auto version = file_version(path);
    const auto known = trim_checks_.find(path);
    const bool current = known != trim_checks_.end() && version && known->second.size == version->first &&
                         known->second.modified == version->second;
    // One check per path at a time. A file that cannot be read starts none, and the remembered
    // answer is used.
    if (version && !current && !trim_checking_.contains(path)) {
        trim_checking_.insert(path);
        if (!trim_answers_) trim_answers_ = std::make_shared<Channel<TrimAnswer>>();
        std::thread([path, version = *version, sender = Sender<TrimAnswer>(trim_answers_), ffmpeg = ffmpeg_override] {
            // The video flag stays clear: a file ffprobe cannot read is not trimmable as a video either.
            auto check = library::probe_duration(path, false, ffmpeg);
            // The version is the one read before the probe, so a file that changed meanwhile no
            // longer matches and is checked again at a later call.
            sender.send(TrimAnswer{path, TrimFacts{version.first, version.second, std::move(check)}});
        }).detach();
    }
    // What was known of an earlier version still says why, until the new answer comes.
    if (known == trim_checks_.end()) return std::nullopt;
    return library::trim_notice(known->second.check, !sound);
}

void MediaLibrary::take_trim_checks() {
    if (!trim_answers_) return;
    for (auto& answer : trim_answers_->drain()) {
        trim_checking_.erase(answer.path);
        trim_checks_[answer.path] = std::move(answer.facts);
    }
}

// Does not wait for the thread, which sees the cancel flag before its next file.
void MediaLibrary::stop_measuring(MediaFolder& folder) {
    if (!folder.measuring) return;
    folder.measuring->cancel->store(true);
    // What was measured so far is kept: a rescan, a folder change or the exit loses no probe.
    // The pass counts as finished here, so the cache is saved (when anything changed) at once.
    folder.measuring->finished->store(true);
    take_media_measurements(folder.measuring, folder.info, std::chrono::steady_clock::now());
    folder.measuring.reset();
}

// Gives the file a display name in its folder's index; the file on disk keeps its own. Answers the
// names before and after only when the shown name changed, so none covers both a refused rename
// and one without effect.
std::optional<MediaLibrary::Renamed> MediaLibrary::rename(const fs::path& path, const std::string& name,
                                                          const std::function<std::string(const fs::path&)>& shown_folder) {
    const std::string before = display_name(path);
    // A path under both roots counts as the show's.
    MediaFolder* folder = library::relative_key(show.index.root, path) ? &show
                          : library::relative_key(bulk.index.root, path) ? &bulk
                                                                          : nullptr;
    if (!folder) {
        status_(fmt::format("Couldn't rename {}: names are kept for files in this show's media folder and in Bulk "
                            "Media, and this one is in {}.",
                            lossy_text(path.filename().string()),
                            path.has_parent_path() ? shown_folder(path.parent_path()) : std::string()),
                true);
        return std::nullopt;
    }
    if (folder->index.set_name(path, name)) {
        // A failed save is reported, but the new name still holds in memory and the rename goes
        // on.
        if (auto saved = folder->index.save(); !saved)
            status_(fmt::format("Couldn't save the {} folder's name index: {}", folder == &show ? "media" : "bulk media",
                                saved.error()),
                    true);
        // The name is read back as the index keeps it, and that form goes to the twin. When the
        // index holds none afterwards, Bulk Media's name is left alone.
        const auto stored = folder->index.name_of(path);
        if (folder == &show && stored) {
            // The same file in Bulk Media gets the name too when it has none yet.
            for (const auto& entry : show.listing) {
                if (!library::same_path(entry.path, path)) continue;
                if (const auto* twin = library::find_same_file(bulk.listing, entry); twin && !bulk.index.name_of(twin->path)) {
                    bulk.index.set_name(twin->path, std::string(*stored));
                    if (auto saved = bulk.index.save(); !saved)
                        status_("Couldn't save the bulk media folder's name index: " + saved.error(), true);
                }
                break;
            }
        }
    }
    const std::string after = display_name(path);
    if (after == before) return std::nullopt;
    return Renamed{before, after};
}

// Files are moved one by one: a failure is reported and skipped, and that file keeps its row while
// the rest go on.
void MediaLibrary::move_to_trash(const std::vector<fs::path>& paths) {
    std::size_t moved = 0;
    for (const auto& path : paths) {
        const std::string name = lossy_text(path.filename().string());
        auto result = library::move_to_trash(path);
        if (!result) {
            status_(fmt::format("Couldn't move \"{}\" to the {}: {}", name, "Trash", result.error()), true);
            continue;
        }
        ++moved;
        // The entry is taken out here, so the row goes without waiting for a rescan.
        std::erase_if(show.listing, [&](const library::MediaEntry& entry) { return library::same_path(entry.path, path); });
        ++show.listing_id;
        // A tick left behind would let a later action on the ticked files include one that is
        // gone.
        std::erase_if(tab.ticked, [&](const fs::path& ticked) { return library::same_path(ticked, path); });
        show.info.remove(path);
    }
    (void)show.info.save();
    if (moved > 0) status_(fmt::format("Moved {} file{} to the {}.", moved, moved == 1 ? "" : "s", "Trash"), false);
}

// Builds the tab's rows anew when the names, listing, measurements or fingerprint differ from the
// last build. Usage and slides are not compared themselves, so the caller must pass another
// fingerprint whenever either changes.
void MediaLibrary::refresh_rows(const std::map<fs::path, library_table::Usage>& usage, std::uint64_t fingerprint,
                                const std::vector<std::string>* slides) {
    // Rows built while pictures' sizes were still unread are built again once they are read.
    if (!sizes_pending_ && !tab.listing_changed(show.index, show.listing, show.listing_id, show.info.revision, fingerprint))
        return;
    sizes_pending_ = false;
    std::vector<library_table::LibraryItem> items;
    items.reserve(show.listing.size());
    for (const auto& entry : show.listing) {
        library_table::ItemFacts facts;
        const library::MediaIndex* indexes[] = {&show.index, &bulk.index};
        facts.display_name = library::display_name(indexes, entry.path, fallback_name(entry));
        facts.info = show.info.get(entry.path);
        if (entry.kind == media::MediaKind::Picture) {
            facts.picture_size = image_file_size(entry.path);
            // Only a picture not yet read keeps the rows pending. One that was read without
            // finding a size is in image_sizes_ with none; counting it too would rebuild the rows
            // at every call.
            sizes_pending_ |= !facts.picture_size && !image_sizes_.contains(entry.path);
        }
        if (auto custom = show.index.name_of(entry.path)) facts.custom_name = std::string(*custom);
        // The slash matters: "Recordings/a.mkv" is a recording, "Recordings old/a.mkv" is not.
        if (auto key = library::relative_key(show.index.root, entry.path))
            facts.recording = key->starts_with("Recordings/");
        for (const auto& [used, record] : usage)
            if (library::same_path(used, entry.path)) {
                facts.usage = record;
                break;
            }
        if (slides)
            for (std::size_t i = 0; i < slides->size(); ++i)
                if (library::same_path((*slides)[i], entry.path)) {
                    // Positions count from 1, and a file that appears twice among the slides gets
                    // its first place.
                    facts.slide_position = i + 1;
                    break;
                }
        items.push_back(library_table::make_item(entry, facts));
    }
    // Hands over the same facts that listing_changed compares, so the next call finds nothing to
    // do until one of them changes.
    tab.set_items(std::move(items), show.listing, show.listing_id, show.info.revision, show.index, fingerprint);
}

// Answers from memory or reads the picture's header while reads are left. With 2 left and 5 unread
// pictures, 2 get their size and the other 3 answer none without being remembered, which
// refresh_rows takes as pending.
std::optional<std::pair<std::uint32_t, std::uint32_t>> MediaLibrary::image_file_size(const fs::path& path) {
    auto found = image_sizes_.find(path);
    if (found != image_sizes_.end()) return found->second;
    if (header_reads_left_ == 0) return std::nullopt;
    --header_reads_left_;
    // A failed read is stored as none too, so the file is not opened again until rescan_show
    // clears the sizes.
    return image_sizes_.emplace(path, picture_check::picture_size(path)).first->second;
}

}  // namespace app
