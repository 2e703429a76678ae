#include "bulk_media/bulk_model.h"

#include "base/unicode_text.h"
#include "library/path_keys.h"

#include <algorithm>
#include <numeric>

namespace bulk_media_window {

void BulkMediaWindow::set_entries(std::vector<BulkEntry> new_entries, BuildFingerprint fingerprint) {
    built_from = std::move(fingerprint);
    std::set<std::string> present;
    for (const auto& e : new_entries) present.insert(e.path.string());
    std::erase_if(ticked, [&](const std::string& path) { return !present.contains(path); });
    entries = std::move(new_entries);
    if (selected && !entry_of(*selected)) selected.reset();
    ++generation;
}

bool BulkMediaWindow::refresh_model() {
    ModelKey key{filter, sort, generation};
    if (model_key && *model_key == key) return false;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (filter_passes(entries[i], filter, FacetSkip::None)) rows.push_back(i);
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

void BulkMediaWindow::reset_working_state() {
    ticked.clear();
    selected.reset();
    rename.reset();
    confirm_trash.reset();
    built_from.reset();
}

}  // namespace bulk_media_window
