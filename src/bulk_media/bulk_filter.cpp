/*
 * Tests entries against the filter and tallies the facet values in one pass over the entries.
 * make_facets calls filter_passes with one facet skipped at a time, while the window's model skips
 * none to pick the visible rows. An empty choice list lets everything through. The tallies sit in
 * ordered maps, so shapes, purposes and folders come out in key order; resolutions are sorted
 * again by area. Nothing is kept between calls.
 */
#include "bulk_media/bulk_filter.h"

#include "library/path_keys.h"
#include "media/shape_class.h"

#include <algorithm>
#include <map>

namespace bulk_media_window {

namespace {

bool is_timed_kind(media::MediaKind kind) { return kind == media::MediaKind::Video || kind == media::MediaKind::Audio; }

template <class T>
bool bulk_in_list(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A hit in either name is enough, so a renamed file is still found by its file name. Both sides
// are lower-cased, which makes the search ignore case.
bool bulk_search_passes(const BulkEntry& entry, const std::string& search) {
    if (search.empty()) return true;
    const auto wanted = library::lowercase(search);
    return library::lowercase(entry.display_name).find(wanted) != std::string::npos ||
           library::lowercase(entry.file_name).find(wanted) != std::string::npos;
}

}  // namespace

bool filter_passes(const BulkEntry& e, const BulkFilter& f, FacetSkip skip) {
    if (!bulk_search_passes(e, f.search)) return false;
    if (skip != FacetSkip::Kind && !f.kinds.empty() && !bulk_in_list(f.kinds, e.kind)) return false;
    if (skip != FacetSkip::Shape && !f.shapes.empty()) {
        const auto shape = media::shape_class(e.width, e.height);
        // An entry without a shape class fails as soon as one shape is ticked.
        if (!shape || !bulk_in_list(f.shapes, std::string(*shape))) return false;
    }
    if (skip != FacetSkip::Resolution && !f.resolutions.empty()) {
        if (e.width == 0 || e.height == 0 || !bulk_in_list(f.resolutions, std::pair{e.width, e.height})) return false;
    }
    if (skip != FacetSkip::Sound && f.sound != SoundChoice::Any) {
        // Kinds without a time line and unmeasured files fail both HasSound and Silent: a missing
        // audio entry proves silence only after a measurement.
        if (!is_timed_kind(e.kind) || !e.measured) return false;
        // Without audio, Silent compares false with false and passes, while HasSound compares
        // false with true and fails.
        if (e.audio.has_value() != (f.sound == SoundChoice::HasSound)) return false;
    }
    if (skip != FacetSkip::Purpose && !f.purposes.empty() && !bulk_in_list(f.purposes, e.purpose)) return false;
    if (skip != FacetSkip::Folder && !f.folders.empty() && !bulk_in_list(f.folders, e.folder)) return false;
    if (skip != FacetSkip::NotInShow && f.not_in_show && e.in_show) return false;
    return true;
}

std::size_t purpose_rank(const std::string& purpose) {
    static const char* const known[] = {"Background", "Lower third", "B-roll", "Music",  "Bumper",
                                        "Slide",      "Person",      "Recording", "Script", "Lyrics"};
    for (std::size_t i = 0; i < std::size(known); ++i)
        if (purpose == known[i]) return i;
    // Must stay equal to the length of the array, so that unlisted texts rank behind "Lyrics" at
    // 9. The match is exact: "music" gets 10 too.
    return 10;
}

const char* resolution_name(std::uint32_t w, std::uint32_t h) {
    struct Named {
        std::uint32_t w, h;
        const char* name;
    };
    static constexpr Named named[] = {{7680, 4320, "8K"},     {3840, 2160, "4K"},      {4096, 2160, "DCI 4K"},
                                      {2560, 1440, "1440p"},  {1920, 1080, "1080p"},   {1280, 720, "720p"},
                                      {2160, 3840, "4K V"},   {1440, 2560, "1440p V"}, {1080, 1920, "1080p V"},
                                      {720, 1280, "720p V"}};
    // Both sides must match exactly, so 1920 x 1080 is "1080p" but 1920 x 1088 has no name;
    // upright sizes need their own rows.
    for (const auto& n : named)
        if (n.w == w && n.h == h) return n.name;
    return nullptr;
}

void remove_text(std::vector<std::string>& list, const std::string& value) { std::erase(list, value); }

BulkFacets make_facets(const std::vector<BulkEntry>& entries, const BulkFilter& filter) {
    std::map<std::uint8_t, std::uint64_t> kinds;
    std::map<std::size_t, std::uint64_t> shapes;  // by shape class position
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint64_t> sizes;
    std::map<std::pair<std::size_t, std::string>, std::uint64_t> purposes;
    std::map<std::string, std::uint64_t> folders;
    BulkFacets out;
    for (const auto& e : entries) {
        // Looking the value up before the test creates its count at 0. A value that some entry has
        // therefore keeps its place in the tally when no entry passes: a folder whose files all
        // miss the search is still listed, with 0.
        auto& kind = kinds[static_cast<std::uint8_t>(e.kind)];
        if (filter_passes(e, filter, FacetSkip::Kind)) ++kind;
        // The rank is both the sort key and the index into shape_labels below. Entries without a
        // shape are not tallied.
        if (const auto rank = media::shape_rank(e.width, e.height)) {
            auto& shape = shapes[*rank];
            if (filter_passes(e, filter, FacetSkip::Shape)) ++shape;
        }
        if (e.width != 0 && e.height != 0) {
            auto& size = sizes[{e.width, e.height}];
            if (filter_passes(e, filter, FacetSkip::Resolution)) ++size;
        }
        // The rank leads the key, so known purposes keep their fixed order and other texts follow
        // by spelling: "Music" (3), "Slide" (5), then "Intro" (10).
        auto& purpose = purposes[{purpose_rank(e.purpose), e.purpose}];
        if (filter_passes(e, filter, FacetSkip::Purpose)) ++purpose;
        auto& folder = folders[e.folder];
        if (filter_passes(e, filter, FacetSkip::Folder)) ++folder;
        // Skipping the Sound facet also skips its kind and measurement test, so that test is
        // repeated here to keep the counts in line with what either choice would list.
        if (is_timed_kind(e.kind) && e.measured && filter_passes(e, filter, FacetSkip::Sound)) ++(e.audio ? out.with_sound : out.silent);
        if (!e.in_show && filter_passes(e, filter, FacetSkip::NotInShow)) ++out.not_in_show;
    }
    out.kinds = media::kind_counts(kinds);
    for (const auto& [rank, count] : shapes) out.shapes.emplace_back(std::string(media::shape_labels[rank]), count);
    for (const auto& [size, count] : sizes) out.resolutions.push_back({size.first, size.second, count});
    std::sort(out.resolutions.begin(), out.resolutions.end(), [](const auto& a, const auto& b) {
        // Widened to 64 bits first, as the product of two 32-bit sides can overflow 32 bits.
        const auto area_a = std::uint64_t{a.width} * a.height, area_b = std::uint64_t{b.width} * b.height;
        if (area_a != area_b) return area_a > area_b;
        // Equal areas put the narrower first: 1080 x 1920 comes before 1920 x 1080, both 2073600
        // pixels.
        if (a.width != b.width) return a.width < b.width;
        return a.height < b.height;
    });
    for (const auto& [key, count] : purposes) out.purposes.emplace_back(key.second, count);
    for (const auto& [text, count] : folders) out.folders.emplace_back(text, count);
    return out;
}

}  // namespace bulk_media_window
