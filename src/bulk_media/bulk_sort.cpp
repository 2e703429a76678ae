/*
 * Orders two media entries for a sortable table and words two of its columns. entry_before
 * compares the chosen column first and goes on to the lower-cased name, then the path, only while
 * the result is still a tie. For columns that can lack a value, each entry is first turned into an
 * optional key, which lets the missing ones stay last whichever way the column runs. Sound and
 * Format sort by the texts they display, so a changed wording there also changes the order of the
 * rows.
 */
#include "bulk_media/bulk_sort.h"

#include "library/path_keys.h"
#include "media/shape_class.h"

#include <fmt/format.h>

#include <cmath>

namespace bulk_media_window {

void TableSort::click(BulkColumn clicked) {
    if (clicked == column) {
        reversed = !reversed;
    } else {
        column = clicked;
        // Set afresh for the new column, so the direction of the column left behind is not carried
        // over.
        reversed = library::first_descending(clicked);
    }
}

std::string channels_text(std::uint16_t channels) {
    switch (channels) {
        case 1: return "Mono";
        case 2: return "Stereo";
        case 6: return "5.1";
        case 8: return "7.1";
        // Other counts keep their number: 4 gives "4 ch".
        default: return fmt::format("{} ch", channels);
    }
}

std::string sound_text(const BulkEntry& e) {
    if (e.kind == media::MediaKind::Picture || e.kind == media::MediaKind::Text) return "—";
    // Must come before the audio test: until an entry is measured, absent audio doesn't mean
    // silence, and an unmeasured video would read "None".
    if (!e.measured) return "…";
    if (!e.audio) return "None";
    return channels_text(e.audio->channels);
}

// A video without a known codec falls through to the container's format; its audio codec is not
// used in its place.
std::string format_text(const BulkEntry& e) {
    switch (e.kind) {
        case media::MediaKind::Video:
            if (e.video_codec) return *e.video_codec;
            break;
        case media::MediaKind::Audio:
            if (e.audio) return e.audio->codec;
            break;
        default: break;
    }
    return e.format.value_or("—");
}

std::strong_ordering compare_texts_missing_last(const std::optional<std::string>& a, const std::optional<std::string>& b,
                                                bool reversed) {
    if (!a && !b) return std::strong_ordering::equal;
    if (!a) return std::strong_ordering::greater;
    if (!b) return std::strong_ordering::less;
    const auto order = *a <=> *b;
    // Only two present texts get this far, so the flip can't move a missing one to the front. 0
    // <=> order turns less into greater and leaves equal as it is.
    return reversed ? 0 <=> order : order;
}

namespace {

using std::strong_ordering;

// A present key before a missing one in both directions; present keys reversed when asked.
template <class T>
strong_ordering missing_key_last(const std::optional<T>& a, const std::optional<T>& b, bool reversed) {
    if (!a && !b) return strong_ordering::equal;
    if (!a) return strong_ordering::greater;
    if (!b) return strong_ordering::less;
    // Built from < because <=> on doubles gives a partial ordering, which doesn't convert to a
    // strong one. A NaN key would come out equal to everything, so callers must filter it first.
    const auto order = *a < *b ? strong_ordering::less : (*b < *a ? strong_ordering::greater : strong_ordering::equal);
    return reversed ? 0 <=> order : order;
}

// For keys that are there for every entry. The type's own <=> must give a strong ordering, or this
// doesn't compile.
template <class T>
strong_ordering plain_order(const T& a, const T& b, bool reversed) {
    const auto order = a <=> b;
    return reversed ? 0 <=> order : order;
}

// One zero side makes the area missing rather than 0, so unsized entries stay last in both
// directions. The width is widened before the multiplication: 70000×70000 is 4900000000, more than
// 32 bits hold.
std::optional<std::uint64_t> pixel_area(const BulkEntry& e) {
    if (e.width == 0 || e.height == 0) return std::nullopt;
    return std::uint64_t{e.width} * e.height;
}

// A length that is not a number counts as missing, so the order stays a strict weak one.
std::optional<double> bulk_length_key(const BulkEntry& e) {
    if (!e.duration || std::isnan(*e.duration)) return std::nullopt;
    return e.duration;
}

// Leaves out the entries that would show "—" or "…", so these marks don't take part in the byte
// order. "None" is a real value here: ascending gives "5.1", "7.1", "Mono", "None", "Stereo".
std::optional<std::string> bulk_sound_key(const BulkEntry& e) {
    const bool timed = e.kind == media::MediaKind::Video || e.kind == media::MediaKind::Audio;
    if (!timed || !e.measured) return std::nullopt;
    return sound_text(e);
}

std::optional<std::string> bulk_format_key(const BulkEntry& e) {
    auto text = format_text(e);
    // The dash is format_text's mark for an unknown format; the two must stay the same text, or
    // unknown formats would sort among the known ones.
    if (text == "—") return std::nullopt;
    return text;
}

strong_ordering bulk_column_order(const BulkEntry& a, const BulkEntry& b, const TableSort& sort) {
    const bool r = sort.reversed;
    switch (sort.column) {
        case BulkColumn::Name: return plain_order(library::lowercase(a.display_name), library::lowercase(b.display_name), r);
        case BulkColumn::Kind: return plain_order(media::kind_label(a.kind), media::kind_label(b.kind), r);
        case BulkColumn::Resolution: return missing_key_last(pixel_area(a), pixel_area(b), r);
        case BulkColumn::Shape: return missing_key_last(media::shape_rank(a.width, a.height), media::shape_rank(b.width, b.height), r);
        case BulkColumn::Length: return missing_key_last(bulk_length_key(a), bulk_length_key(b), r);
        case BulkColumn::Sound: return compare_texts_missing_last(bulk_sound_key(a), bulk_sound_key(b), r);
        case BulkColumn::Format: return compare_texts_missing_last(bulk_format_key(a), bulk_format_key(b), r);
        case BulkColumn::Size: return plain_order(a.size, b.size, r);
        case BulkColumn::Added: {
            const auto order = plain_order(a.added, b.added, r);
            // Entries with the same added date are parted by modification time, in the same
            // direction as the column.
            return order != 0 ? order : plain_order(a.modified_secs, b.modified_secs, r);
        }
        case BulkColumn::InShow: return plain_order(a.in_show, b.in_show, r);
    }
    // Equal leaves the decision to the name and path in entry_before.
    return strong_ordering::equal;
}

}  // namespace

// Answers true only for strictly before, so an entry is not before itself, as the standard sorting
// algorithms require.
bool entry_before(const BulkEntry& a, const BulkEntry& b, const TableSort& sort) {
    auto order = bulk_column_order(a, b, sort);
    // The tie-breakers ignore sort.reversed: rows with equal keys keep their ascending name order
    // when the column is flipped.
    if (order == 0) order = library::lowercase(a.display_name) <=> library::lowercase(b.display_name);
    if (order == 0) order = library::components(a.path) <=> library::components(b.path);
    return order < 0;
}

}  // namespace bulk_media_window
