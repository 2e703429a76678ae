#pragma once
// The Bulk Media window's state, kept by the App for the whole run so filter, sort, ticks and
// selection survive closing the window: the entries built from the media library's listing of
// the bulk folder, and the visible rows and facet counts made from them, filter and sort.
#include "bulk_media/bulk_action.h"
#include "bulk_media/bulk_entry.h"
#include "bulk_media/bulk_filter.h"
#include "bulk_media/bulk_sort.h"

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

// What the entries were built from: listings are told apart by the library's listing ids.
struct BuildFingerprint {
    std::filesystem::path index_root;
    std::map<std::string, std::string> index_names;
    std::uint64_t bulk_listing_id = 0;
    std::size_t bulk_listing_length = 0;
    std::uint64_t info_revision = 0;
    std::uint64_t show_listing_id = 0;
    std::size_t show_listing_length = 0;
    bool operator==(const BuildFingerprint&) const = default;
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
    std::optional<BuildFingerprint> built_from;
    std::optional<ModelKey> model_key;
    std::set<std::string> ticked;
    std::uint64_t generation = 0;
    TableSort sort;
    BulkView view = BulkView::List;
    bool show_all_resolutions = false;
    bool focus_name = false;  // Enter asked for the detail pane's name field

    bool is_stale(const BuildFingerprint& now) const { return !built_from || *built_from != now; }
    // Installs a new build: ticks and a selection of files that left are dropped.
    void set_entries(std::vector<BulkEntry> new_entries, BuildFingerprint fingerprint);
    // Recomputes `visible` and `facets` when filter, sort or entries changed; true when it did.
    bool refresh_model();
    // Whether the stored key was made for this filter (sort and generation not compared).
    bool model_key_equals(const BulkFilter& current) const { return model_key && model_key->filter == current; }
    // Moves the selection; a name typed for the old file is queued as a Rename.
    void select(std::optional<std::filesystem::path> next);
    // A rescan of the library: ticks, selection, the typed name and the confirmation go.
    void reset_working_state();
    // The entry the path names, or none.
    const BulkEntry* entry_of(const std::filesystem::path& path) const;
};

}  // namespace bulk_media_window
