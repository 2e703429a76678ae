#pragma once
// The media library for the whole run, on the main thread: the folders' listings and measuring
// passes started and taken in (the state the rest of the window reads is MediaLibraryState), the
// Library's rows, trim checks and picture sizes. Outcomes reach the status line through `status`.
#include "app/desk_hooks/media_library_state.h"
#include "app/show/library_usage.h"
#include "base/channel.h"
#include "library/library_tab_state.h"
#include "library/listing.h"
#include "library/media_index.h"
#include "library/ffmpeg_jobs.h"
#include "library/media_info.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

class PosterShelf;

// One file of a measuring pass: its size and modified time as the listing found them.
struct ProbeItem {
    std::filesystem::path path;
    media::MediaKind kind{};
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
};
using ProbeFile = std::function<korvane::Result<library::FileInfo>(const ProbeItem& item)>;
// A pass's work, on its thread: the items in order, each measured and sent. It stops before an
// item once `cancel` is set (a newer pass took its list's slot), and at a send nobody receives;
// everything measured before was sent.
void run_probe_batch(const std::vector<ProbeItem>& items, const std::atomic<bool>& cancel,
                     const Sender<Measurement>& sender, const ProbeFile& probe);

// The frame's intake of one folder's measuring pass: every waiting result goes into the cache
// (a failure logged and stored as unreadable, a file outside the cache's folder dropped); the
// cache is saved when the pass has finished, or 3 s after the last save; a finished pass leaves
// the slot empty.
// One measured file into the cache of its folder (a failure logged and stored as unreadable);
// false for a file outside that folder.
bool store_measurement(library::MediaInfoCache& cache, Measurement measured);
void take_media_measurements(std::optional<MeasuringPass>& slot, library::MediaInfoCache& cache,
                             std::chrono::steady_clock::time_point now);

// The listing limits every caller passes.
inline constexpr library::ListLimits media_list_limits{8, 20000, 200000};

class MediaLibrary : public MediaLibraryState {
public:
    using Status = std::function<void(const std::string& text, bool error)>;
    explicit MediaLibrary(Status status) : status_(std::move(status)) {}
    ~MediaLibrary();

    LibraryUsageCache usage;  // which shot uses each file, made again only when the show changed
    std::vector<std::filesystem::path> pending_trash;
    bool show_all_kinds = false;
    std::optional<std::pair<float, float>> area_centre;  // where the tab was drawn last
    std::optional<std::string> ffmpeg_override;
    std::optional<std::filesystem::path> show_folder;  // the folder the last rescan listed
    std::optional<std::chrono::steady_clock::time_point> rescan_due;  // the show's folder listed again then
    std::shared_ptr<PosterShelf> posters;  // made by the first frame that asks for a poster
    // Used by tests and the dev tool: how many files measuring passes have started on.
    std::size_t files_sent_to_measure = 0;

    // Lists the show's media folder again (none: no folder, everything cleared).
    void rescan_show(const std::optional<std::filesystem::path>& folder);
    // Lists the Bulk Media folder again (none: cleared).
    void rescan_bulk(const std::optional<std::filesystem::path>& folder);
    // Ends the running listing of the Bulk Media folder without a result: the last one stays.
    void cancel_bulk_scan();
    // The frame's intake: listings that arrived, measurements, the throttled saves.
    void intake(std::chrono::steady_clock::time_point now);
    // True while a listing or a measuring pass of the show's folder is under way (of the Bulk
    // Media folder: `bulk_busy`, in the state).
    bool busy() const;

    // A video or sound file of either folder whose details are wanted now: measured on a thread
    // of its own unless the cache knows it as it is or it is being read; the frame's intake
    // stores the answer.
    void read_details(const std::filesystem::path& path);
    bool reading_details() const { return !details_reading_.empty(); }

    // Whether a video or sound file can be trimmed, from its trim check: none while that is
    // unknown or it can; else the reason. An unknown or changed file is checked on a thread of
    // its own, once per version of it (a recording still being written is checked again when it
    // has grown); the frame's intake keeps the answer.
    std::optional<std::string> trim_reason(const std::filesystem::path& path, bool sound);
    bool checking_trims() const { return !trim_checking_.empty(); }

    // Stores and saves a display name in its folder's index; answers the old and new display
    // names when the shown name changed.
    struct Renamed {
        std::string old_name;
        std::string new_name;
    };
    std::optional<Renamed> rename(const std::filesystem::path& path, const std::string& name,
                                  const std::function<std::string(const std::filesystem::path&)>& shown_folder);
    // Moves each file to the Trash and forgets it; the status lines say how it went.
    void move_to_trash(const std::vector<std::filesystem::path>& paths);

    // A picture's pixel size from its header, read once per file and kept for the run. A frame
    // reads at most `header_reads_per_frame` headers: past that a new file answers none until a
    // later frame, so a folder of new pictures never stalls one frame.
    static constexpr std::size_t header_reads_per_frame = 8;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> image_file_size(const std::filesystem::path& path);
    void start_frame_header_budget() { header_reads_left_ = header_reads_per_frame; }
    // Whether the last rows left a picture's size for a later frame.
    bool picture_sizes_pending() const { return sizes_pending_; }

    // The Library's rows from the show folder's listing, rebuilt only when their inputs changed.
    void refresh_rows(const std::map<std::filesystem::path, library_table::Usage>& usage, std::uint64_t fingerprint,
                      const std::vector<std::string>* slides);

private:
    std::map<std::filesystem::path, std::optional<std::pair<std::uint32_t, std::uint32_t>>> image_sizes_;
    std::size_t header_reads_left_ = header_reads_per_frame;
    bool sizes_pending_ = false;
    std::shared_ptr<Channel<Measurement>> details_;
    std::set<std::filesystem::path> details_reading_;
    void take_details();
    struct TrimFacts {
        std::uint64_t size = 0;
        std::filesystem::file_time_type modified;
        library::TrimCheck check;
    };
    struct TrimAnswer {
        std::filesystem::path path;
        TrimFacts facts;
    };
    std::map<std::filesystem::path, TrimFacts> trim_checks_;
    std::set<std::filesystem::path> trim_checking_;
    std::shared_ptr<Channel<TrimAnswer>> trim_answers_;
    void take_trim_checks();
    void start_measuring(MediaFolder& folder);
    void stop_measuring(MediaFolder& folder);
    Status status_;
};

}  // namespace app
