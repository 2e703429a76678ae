/*
 * Keeps the Library tab's rows, filters, sort and focus consistent with each other.
 * listing_changed tells whether the rows are out of date, set_items replaces them, and update_view
 * filters and sorts them into `view`, a list of indices into `items`. The generation number
 * set_items raises is part of the view's key, so update_view has to run after it before `view` is
 * read again. The free functions above the members hold the single filter tests and the steps of
 * the row order. sync_selection moves the focus and hands back a typed rename as an action for the
 * caller to apply.
 */
#include "library/library_tab_state.h"
#include "library/sort_columns.h"

#include "base/unicode_text.h"
#include "library/path_keys.h"

#include <algorithm>
#include <cmath>

namespace library_table {

namespace {

// -1, 0 or 1.
int compare_names(const LibraryItem& a, const LibraryItem& b) {
    const auto x = library::lowercase(a.display_name);
    const auto y = library::lowercase(b.display_name);
    return x < y ? -1 : y < x ? 1 : 0;
}

int compare_paths(const LibraryItem& a, const LibraryItem& b) {
    const auto x = library::components(a.path);
    const auto y = library::components(b.path);
    return x < y ? -1 : y < x ? 1 : 0;
}

// Present values compared; not-a-number counts as equal to anything.
int compare_numbers(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return 0;
    return x < y ? -1 : y < x ? 1 : 0;
}

// Sorts by width over height, not by bucket name, so 9:16 (0.56) comes before 1:1 (1.0) and 16:9
// (1.78).
std::optional<double> shape_key(const LibraryItem& item) {
    if (item.width == 0 || item.height == 0) return std::nullopt;
    return static_cast<double>(item.width) / static_cast<double>(item.height);
}

// A length that is not a number sorts as an absent one.
std::optional<double> length_key(const LibraryItem& item) {
    // compare_numbers calls NaN equal to anything, which would make 1 = NaN = 2 while 1 < 2.
    // Dropping it here keeps the order consistent, as std::stable_sort requires.
    if (item.length && std::isnan(*item.length)) return std::nullopt;
    return item.length;
}

// Step 1 of the order; `descending` reverses it, but rows without a key stay last.
int compare_by_column(const LibraryItem& a, const LibraryItem& b, SortColumn column, bool descending) {
    const int flip = descending ? -1 : 1;
    switch (column) {
        case SortColumn::Shape:
        case SortColumn::Length: {
            const auto x = column == SortColumn::Shape ? shape_key(a) : length_key(a);
            const auto y = column == SortColumn::Shape ? shape_key(b) : length_key(b);
            // Only two present keys are flipped. The returns below ignore the direction, which is
            // what keeps rows without a key at the end.
            if (x && y) return flip * compare_numbers(*x, *y);
            if (x) return -1;
            if (y) return 1;
            return 0;
        }
        case SortColumn::InUse: {
            int result = 0;
            // Unlike Shape and Length, a missing usage is flipped too. Ascending runs unused, not
            // on air, staged, live, with higher rows first within a state. Descending is the exact
            // reverse: live on row 0, live on row 3, staged, and unused last.
            if (!a.usage && !b.usage) result = 0;
            else if (!a.usage) result = -1;
            else if (!b.usage) result = 1;
            else if (a.usage->state != b.usage->state) result = a.usage->state < b.usage->state ? -1 : 1;
            else if (a.usage->row != b.usage->row) result = a.usage->row > b.usage->row ? -1 : 1;
            return flip * result;
        }
        case SortColumn::Name: return flip * compare_names(a, b);
    }
    return 0;
}

bool passes_usage(const LibraryItem& item, UsageFilter filter) {
    switch (filter) {
        case UsageFilter::Everything: return true;
        case UsageFilter::NotUsedYet: return !item.usage;
        case UsageFilter::InUse: return item.usage.has_value();
        case UsageFilter::Recordings: return item.recording;
    }
    return true;
}

bool passes_search(const LibraryItem& item, const std::string& search) {
    // The search is a plain substring test on lowercased text; a hit in either the shown name or
    // the file name is enough.
    if (search.empty()) return true;
    const auto wanted = library::lowercase(search);
    return library::lowercase(item.display_name).find(wanted) != std::string::npos ||
           library::lowercase(item.file_name).find(wanted) != std::string::npos;
}

bool passes_fit(const LibraryItem& item, FitFilter filter, std::optional<CanvasSize> canvas) {
    if (filter == FitFilter::Any) return true;
    if (item.kind == media::MediaKind::Audio || item.kind == media::MediaKind::Text) return false;
    const auto fit = fit_of(item, canvas);
    // Without a usable canvas fit_of knows only banners, so both Fills and Bars then let nothing
    // through.
    if (!fit) return false;
    // A banner matches neither choice; it shows only under Any.
    return filter == FitFilter::Fills ? *fit == Fit::Fills : (*fit == Fit::BarsTopBottom || *fit == Fit::BarsSides);
}

bool passes_sound(const LibraryItem& item, SoundFilter filter) {
    if (filter == SoundFilter::Any) return true;
    if (item.kind != media::MediaKind::Video && item.kind != media::MediaKind::Audio) return false;
    // An unmeasured file has no audio info either, and would otherwise pass as silent. It fails
    // both choices until it is measured.
    if (!item.measured) return false;
    return filter == SoundFilter::HasSound ? item.audio.has_value() : !item.audio.has_value();
}

}  // namespace

// The search text and the usage filter are not counted, so the result lies between 0 and 4.
std::size_t LibraryTab::active_filters() const {
    return std::size_t(!kinds.empty()) + std::size_t(!shapes.empty()) + std::size_t(fit != FitFilter::Any) +
           std::size_t(sound != SoundFilter::Any);
}

bool LibraryTab::passes(const LibraryItem& item, FilterMode mode, std::optional<media::MediaKind> kind_restriction,
                        std::optional<CanvasSize> canvas) const {
    if (kind_restriction && item.kind != *kind_restriction) return false;
    if (!passes_search(item, search) || !passes_fit(item, fit, canvas) || !passes_sound(item, sound) ||
        !passes_usage(item, usage_filter))
        return false;
    // Choices within a group are alternatives, while the groups must all pass. The skipped group
    // is what lets the menu count a kind that is not ticked now.
    if (mode != FilterMode::WithoutKinds && !kinds.empty() &&
        std::find(kinds.begin(), kinds.end(), item.kind) == kinds.end())
        return false;
    if (mode != FilterMode::WithoutShapes && !shapes.empty()) {
        const auto bucket = shape_bucket(item.width, item.height);
        // A file with a 0 side has no bucket and drops out as soon as any shape is chosen.
        if (!bucket || std::find(shapes.begin(), shapes.end(), *bucket) == shapes.end()) return false;
    }
    return true;
}

bool default_descending(SortColumn column) {
    // The cast works only while SortColumn keeps the same numbers as library::MediaColumn;
    // click_sort depends on this too.
    return library::first_descending(static_cast<library::MediaColumn>(column));
}

bool row_before(const LibraryItem& a, const LibraryItem& b, SortColumn column, bool descending) {
    // Each step decides only when it is not 0. Two rows of equal length fall back to the name,
    // then to the path, both ascending whatever the direction. Rows equal in all three give false
    // both ways, as a sort's comparison must.
    if (int c = compare_by_column(a, b, column, descending)) return c < 0;
    if (int c = compare_names(a, b)) return c < 0;
    return compare_paths(a, b) < 0;
}

// Compares the inputs with the key set_items stored last. The entries themselves are not compared,
// only their number and the listing's id, so the check stays cheap; the map of names comes last
// because it costs most.
bool LibraryTab::listing_changed(const library::MediaIndex& index, const std::vector<library::MediaEntry>& listing,
                                 std::uint64_t listing_id, std::uint64_t revision, std::uint64_t fingerprint) const {
    if (!listing_key) return true;
    const auto& key = *listing_key;
    return key.listing_id != listing_id || key.listing_length != listing.size() ||
           key.revision != revision || key.fingerprint != fingerprint || !library::same_path(key.index_root, index.root) ||
           key.names != index.names;
}

void LibraryTab::set_items(std::vector<LibraryItem> new_items, const std::vector<library::MediaEntry>& listing,
                           std::uint64_t listing_id, std::uint64_t revision, const library::MediaIndex& index, std::uint64_t fingerprint) {
    listing_key = ListingKey{index.root, index.names, listing_id, listing.size(), revision, fingerprint};
    // Reads `new_items`, so both uses must come before the move into `items`.
    auto listed = [&](const std::filesystem::path& path) {
        return std::any_of(new_items.begin(), new_items.end(),
                           [&](const LibraryItem& item) { return library::same_path(item.path, path); });
    };
    // Ticks and focus are kept by path, not by index, so they survive a rescan that reorders the
    // rows. Only files gone from the new rows lose them.
    std::erase_if(ticked, [&](const std::filesystem::path& path) { return !listed(path); });
    if (focused && !listed(*focused)) focused.reset();
    items = std::move(new_items);
    // Rows are not part of the view's key, so this number is what tells update_view that they
    // changed.
    ++items_generation;
}

bool LibraryTab::update_view(std::optional<media::MediaKind> kind_restriction, std::optional<CanvasSize> canvas) {
    // Must hold everything `passes` and row_before read from the tab or the arguments. A filter
    // added there but not here would leave the old view standing when it changes.
    ViewKey key{search,         kinds,       shapes,          fit,
                sound,          usage_filter, items_generation, sort_column,
                sort_descending, kind_restriction, std::nullopt};
    if (canvas) {
        // Cuts the canvas side to whole units, so a change from 1919.2 to 1919.8 does not rebuild
        // the view. Zero, negative and NaN sides all become 0, and huge ones are capped before the
        // cast.
        auto whole = [](float side) {
            if (!(side > 0)) return std::uint32_t{0};
            return side >= 4294967295.0f ? std::uint32_t{4294967295u} : static_cast<std::uint32_t>(side);
        };
        key.canvas = std::pair{whole(canvas->width), whole(canvas->height)};
    }
    if (view_key && *view_key == key) return false;
    view.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (passes(items[i], FilterMode::Full, kind_restriction, canvas)) view.push_back(i);
    std::stable_sort(view.begin(), view.end(), [&](std::size_t a, std::size_t b) {
        return row_before(items[a], items[b], sort_column, sort_descending);
    });
    kind_counts.clear();
    // A kind is listed when any row has it, even if the other filters leave none. With three
    // videos, none of them square, and only "1:1" chosen, Video stays in the menu with a count of
    // 0.
    for (auto kind : {media::MediaKind::Video, media::MediaKind::Audio, media::MediaKind::Picture, media::MediaKind::Text}) {
        bool any = false;
        std::size_t count = 0;
        for (const auto& item : items) {
            if (item.kind != kind) continue;
            any = true;
            if (passes(item, FilterMode::WithoutKinds, kind_restriction, canvas)) ++count;
        }
        if (any) kind_counts.emplace_back(kind, count);
    }
    shape_counts.clear();
    // Walks the fixed menu order, so the counts come out in that order whatever the order of the
    // rows.
    for (const char* name : shape_bucket_order) {
        bool any = false;
        std::size_t count = 0;
        for (const auto& item : items) {
            const auto bucket = shape_bucket(item.width, item.height);
            if (!bucket || *bucket != name) continue;
            any = true;
            if (passes(item, FilterMode::WithoutShapes, kind_restriction, canvas)) ++count;
        }
        if (any) shape_counts.emplace_back(name, count);
    }
    // Stored last, once view and counts match it.
    view_key = key;
    return true;
}

std::optional<LibraryAction> LibraryTab::sync_selection(std::optional<std::filesystem::path> focus) {
    if (!focused && !focus) return std::nullopt;
    // The same file may come back spelled differently. The new spelling is taken over, and a
    // rename still being typed stays pending because the focus has not left the file.
    if (focused && focus && library::same_path(*focused, *focus)) {
        focused = std::move(focus);
        return std::nullopt;
    }
    std::optional<LibraryAction> out;
    // Taking the rename out clears it, so it is handed over at most once. It carries its own path
    // and does not rely on `focused`.
    if (auto rename = std::exchange(pending_rename, std::nullopt)) {
        std::string custom;
        for (const auto& item : items)
            if (library::same_path(item.path, rename->path)) {
                custom = item.custom_name.value_or("");
                break;
            }
        const std::string typed(unicode_text::trim(rename->text));
        // Only a real change is sent: " Intro " typed over the custom name "Intro" trims to the
        // same text and gives nothing. Clearing the field of a file that has a custom name does
        // send a Rename, with an empty name.
        if (typed != custom) out = action::Rename{rename->path, typed};
    }
    focused = std::move(focus);
    return out;
}

void LibraryTab::choose_usage_filter(UsageFilter filter) {
    // Clicking Recordings again while it is active leaves the user's own sort alone. Leaving it
    // does not bring the earlier sort back.
    if (filter == UsageFilter::Recordings && usage_filter != UsageFilter::Recordings) {
        sort_column = SortColumn::Name;
        sort_descending = true;
    }
    usage_filter = filter;
}

void LibraryTab::click_sort(SortColumn column) {
    // Borrows the shared header rule by copying the sort into a temporary SortState and back, so
    // no second copy of the rule is kept here.
    library::SortState<library::MediaColumn> sort{static_cast<library::MediaColumn>(sort_column), sort_descending};
    sort.click(static_cast<library::MediaColumn>(column));
    sort_column = static_cast<SortColumn>(sort.column);
    sort_descending = sort.descending;
}

}  // namespace library_table
