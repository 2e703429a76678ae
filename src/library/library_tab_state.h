#pragma once
// The Library tab's own state: its rows, the view (which rows, in which order), the sort, the
// focus with its pending rename, and the ticked files. Kept by the App, used on the main thread.
#include "library/library_action.h"
#include "library/library_item.h"
#include "library/listing.h"
#include "library/media_index.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace library_table {

enum class UsageFilter : std::uint8_t { Everything, NotUsedYet, InUse, Recordings };
// The numbers the Library list shares with the Bulk Media table's header.
enum class SortColumn : std::uint8_t { Name = 0, Shape = 3, Length = 4, InUse = 9 };
enum class ViewMode : std::uint8_t { List, Tiles };
enum class FitFilter : std::uint8_t { Any = 0, Fills = 1, Bars = 2 };
enum class SoundFilter : std::uint8_t { Any = 0, HasSound = 1, Silent = 2 };
// Every filter, or all but one of them (the menu's counts say what choosing that one would keep).
enum class FilterMode : std::uint8_t { Full, WithoutKinds, WithoutShapes };

// The order the filter menu lists shape buckets in.
inline constexpr const char* shape_bucket_order[] = {"16:9", "9:16", "4:3",    "3:4", "1:1",    "16:10", "3:2",
                                                     "2:3",  "21:9", "2.39:1", "2:1", "Banner", "Other"};

// A fresh choice of a column starts in its own direction: Name and Shape ascending.
bool default_descending(SortColumn column);

struct ListingKey {
    std::filesystem::path index_root;
    std::map<std::string, std::string> names;
    std::uint64_t listing_id = 0;  // a new scan is a new listing, even with the same files
    std::size_t listing_length = 0;
    std::uint64_t revision = 0;
    std::uint64_t fingerprint = 0;
};

struct ViewKey {
    std::string search;
    std::vector<media::MediaKind> kinds;
    std::vector<std::string> shapes;
    FitFilter fit = FitFilter::Any;
    SoundFilter sound = SoundFilter::Any;
    UsageFilter usage_filter = UsageFilter::Everything;
    std::uint64_t items_generation = 0;
    SortColumn sort_column = SortColumn::Name;
    bool sort_descending = false;
    std::optional<media::MediaKind> kind_restriction;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas;
    bool operator==(const ViewKey&) const = default;
};

struct PendingRename {
    std::filesystem::path path;
    std::string text;
};

struct LibraryTab {
    std::vector<LibraryItem> items;
    std::uint64_t items_generation = 0;
    std::optional<ListingKey> listing_key;
    std::vector<std::size_t> view;
    std::vector<std::pair<media::MediaKind, std::size_t>> kind_counts;
    std::vector<std::pair<std::string, std::size_t>> shape_counts;
    // The filters: kept for the whole run (another show, a rescan), never saved.
    std::string search;
    std::vector<media::MediaKind> kinds;  // empty: every kind
    std::vector<std::string> shapes;      // empty: every shape
    FitFilter fit = FitFilter::Any;
    SoundFilter sound = SoundFilter::Any;
    std::optional<ViewKey> view_key;
    UsageFilter usage_filter = UsageFilter::Everything;
    SortColumn sort_column = SortColumn::Name;
    bool sort_descending = false;
    ViewMode view_mode = ViewMode::List;
    std::optional<std::filesystem::path> focused;
    std::set<std::filesystem::path> ticked;
    std::optional<PendingRename> pending_rename;
    std::optional<double> viewer_scrub;  // the seek slider's position while it is dragged
    // Where this frame drew each file's row or tile (by display name), for a guided tour.
    struct FileAnchor {
        std::string name;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<FileAnchor> anchors;

    bool listing_changed(const library::MediaIndex& index, const std::vector<library::MediaEntry>& listing,
                         std::uint64_t listing_id, std::uint64_t revision, std::uint64_t fingerprint) const;
    void set_items(std::vector<LibraryItem> new_items, const std::vector<library::MediaEntry>& listing,
                   std::uint64_t listing_id, std::uint64_t revision, const library::MediaIndex& index, std::uint64_t fingerprint);
    // Recomputes the view when its key changed; true when it did.
    bool update_view(std::optional<media::MediaKind> kind_restriction, std::optional<CanvasSize> canvas);
    // Moves the focus; a rename typed for the old file comes back as a Rename.
    std::optional<LibraryAction> sync_selection(std::optional<std::filesystem::path> focus);
    // A usage filter clicked: "Recordings" chosen from another one sorts by Name, newest first.
    void choose_usage_filter(UsageFilter filter);
    // Kinds, shapes, fit and sound each count one when set.
    std::size_t active_filters() const;
    // Whether the item passes the tab's filters in this mode (the kind restriction always applies).
    bool passes(const LibraryItem& item, FilterMode mode, std::optional<media::MediaKind> kind_restriction,
                std::optional<CanvasSize> canvas) const;
    // A sortable header clicked: the same column reverses, another one starts in its own direction.
    void click_sort(SortColumn column);
};

// The full order of two rows under a sort (the direction applies to the first step only).
bool row_before(const LibraryItem& a, const LibraryItem& b, SortColumn column, bool descending);

}  // namespace library_table
