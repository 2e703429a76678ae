#pragma once
// The Bulk Media window's state, kept by the App for the whole run so filter, sort, ticks and
// selection survive closing the window: the entries built from the media library's listing of
// the bulk folder, and the visible rows and facet counts made from them, filter and sort.
#include "bulk_media/bulk_action.h"
#include "bulk_media/bulk_entry.h"
#include "bulk_media/bulk_filter.h"
#include "bulk_media/bulk_sort.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bulk_media_window {

enum class BulkView : std::uint8_t { List = 0, Tiles = 1 };

// The inputs the table's rows depend on, told apart by stamps: the bulk listing's id and length,
// the bulk measurements' revision, and the show listing's id and length. The media library
// replaces a listing as a whole when it rescans, so a new listing never has the old one's id.
using TableStamps = std::array<std::uint64_t, 5>;

// The listing the table is built from: the Bulk Media folder and its name index (the map of
// names the rows show), looked at in place.
struct TableListing {
    const std::filesystem::path& folder;
    const std::map<std::string, std::string>& names;
};

// What the table was last built from.
struct TableKey {
    std::filesystem::path folder;
    std::map<std::string, std::string> names;
    TableStamps stamps{};
};

struct ModelKey {
    BulkFilter filter;
    TableSort sort;
    std::uint64_t generation = 0;
    bool operator==(const ModelKey&) const = default;
};

// The detail pane's copy of one text file, read again when the file changes.
struct TextPreview {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::uint64_t modified_secs = 0;
    bool failed = false;
    std::string text;
};

struct BulkMediaWindow {
    std::optional<std::size_t> scroll_to_row;
    std::optional<double> player_scrub;  // the preview's seek slider while it is dragged
    std::optional<TextPreview> text_preview;
    BulkFilter filter;
    std::vector<BulkEntry> entries;
    std::vector<std::size_t> visible;
    BulkFacets facets;
    std::vector<BulkAction> actions;
    std::optional<std::filesystem::path> selected;
    std::optional<std::pair<std::filesystem::path, std::string>> rename;
    std::optional<std::filesystem::path> confirm_trash;
    // The file shown in the "Preview" window (a double-click on the detail pane's picture).
    std::optional<std::filesystem::path> preview_path;
    std::optional<TableKey> cached_key;
    std::set<std::string> cached_names;  // the paths of the built entries, as text
    std::optional<ModelKey> model_key;
    std::set<std::string> ticked;
    std::uint64_t generation = 0;
    TableSort sort;
    BulkView view = BulkView::List;
    bool show_all_resolutions = false;
    bool focus_name = false;  // Enter asked for the detail pane's name field

    // The state at the start of a run: nothing listed, nothing chosen, the default view.
    static BulkMediaWindow fresh() { return {}; }
    // Whether the rows must be rebuilt: never built, another stamp, another folder (component
    // by component) or other names.
    bool table_is_stale(const TableStamps& stamps, const TableListing& listing) const;
    // Installs the rows built from `listing` and remembers what they were built from; ticks and
    // a selection of files that left are dropped.
    void rebuild_table(std::vector<BulkEntry> new_entries, const TableListing& listing, const TableStamps& stamps);
    // Drops the cached rows' key and the previews made for them, so the next frame rebuilds.
    void forget_table();
    // Recomputes `visible` and `facets` when filter, sort or entries changed; true when it did.
    bool refresh_model();
    // Whether the stored key was made for this filter (sort and generation not compared).
    bool model_key_equals(const BulkFilter& current) const { return model_key && model_key->filter == current; }
    // Moves the selection; a name typed for the old file is queued as a Rename.
    void select(std::optional<std::filesystem::path> next);
    // A rescan of the library: ticks, selection, the typed name and the confirmation go, and
    // the table is forgotten.
    void reset_working_state();
    // The entry the path names, or none.
    const BulkEntry* entry_of(const std::filesystem::path& path) const;
};

}  // namespace bulk_media_window
