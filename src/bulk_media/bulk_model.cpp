/*
 * Keeps the rows, the visible list and the facet counts in step with their inputs by means of two
 * stored keys. When table_is_stale says so, rebuild_table installs new entries and raises
 * generation, which makes the next refresh_model filter, sort and count again. visible holds
 * positions in entries, so refresh_model must run after a rebuild before visible is used.
 */
#include "bulk_media/bulk_model.h"

#include "base/unicode_text.h"
#include "library/path_keys.h"

#include <algorithm>
#include <numeric>

namespace bulk_media_window {

bool BulkMediaWindow::table_is_stale(const TableStamps& stamps, const TableListing& listing) const {
    if (!cached_key) return true;
    if (cached_key->stamps != stamps) return true;
    if (!library::same_path(cached_key->folder, listing.folder)) return true;
    // The stamps don't cover the names, so a rename shows only here; the full map comparison comes
    // last as the costliest.
    return cached_key->names != listing.names;
}

void BulkMediaWindow::rebuild_table(std::vector<BulkEntry> new_entries, const TableListing& listing,
                                    const TableStamps& stamps) {
    cached_key = TableKey{listing.folder, listing.names, stamps};
    cached_names.clear();
    // The paths must be taken before new_entries is moved from, and the ticks are pruned against
    // them.
    for (const auto& e : new_entries) cached_names.insert(e.path.string());
    std::erase_if(ticked, [&](const std::string& path) { return !cached_names.contains(path); });
    entries = std::move(new_entries);
    // entry_of searches entries, so this must follow the move.
    if (selected && !entry_of(*selected)) selected.reset();
    ++generation;
}

bool BulkMediaWindow::refresh_model() {
    ModelKey key{filter, sort, generation};
    if (model_key && *model_key == key) return false;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (filter_passes(entries[i], filter, FacetSkip::None)) rows.push_back(i);
    // Stable, so rows that compare equal keep their listing order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](std::size_t a, std::size_t b) { return entry_before(entries[a], entries[b], sort); });
    visible = std::move(rows);
    facets = make_facets(entries, filter);
    model_key = std::move(key);
    return true;
}

const BulkEntry* BulkMediaWindow::entry_of(const std::filesystem::path& path) const {
    for (const auto& e : entries)
        if (library::same_path(e.path, path)) return &e;
    return nullptr;
}

void BulkMediaWindow::select(std::optional<std::filesystem::path> next) {
    const bool same = (!next && !selected) || (next && selected && library::same_path(*next, *selected));
    if (!same) {
        // The exchange empties rename, so a typed name is queued at most once. Without a custom
        // name, kept is empty and an untouched empty field queues nothing; clearing an existing
        // name queues a Rename with empty text.
        if (auto typed = std::exchange(rename, std::nullopt)) {
            const BulkEntry* entry = entry_of(typed->first);
            const std::string kept = entry && entry->custom_name ? *entry->custom_name : std::string();
            const std::string trimmed(unicode_text::trim(typed->second));
            if (trimmed != kept) actions.push_back(bulk_action::Rename{typed->first, trimmed});
        }
        confirm_trash.reset();
    }
    selected = std::move(next);
}

// entries stay in place until the rebuild; the missing cached_key is what makes table_is_stale
// answer true.
void BulkMediaWindow::forget_table() {
    cached_names.clear();
    text_preview.reset();
    player_scrub.reset();
    scroll_to_row.reset();
    cached_key.reset();
}

// Clears the selection directly, not through select(), so a half-typed name is dropped instead of
// queued as a Rename.
void BulkMediaWindow::reset_working_state() {
    ticked.clear();
    selected.reset();
    rename.reset();
    confirm_trash.reset();
    forget_table();
}

}  // namespace bulk_media_window
