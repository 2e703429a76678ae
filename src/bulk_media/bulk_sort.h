#pragma once
// The order of the Bulk Media list: one column's key, then the lower-cased display name, then the
// path. A missing key (no size, no shape, no length …) sorts last in both directions.
#include "bulk_media/bulk_entry.h"
#include "library/sort_columns.h"

#include <compare>
#include <optional>
#include <string>

namespace bulk_media_window {

using BulkColumn = library::MediaColumn;

struct TableSort {
    bool reversed = true;
    BulkColumn column = BulkColumn::Added;  // a fresh window lists the newest files first
    bool operator==(const TableSort&) const = default;
    // A click on the current column reverses it; another starts in its own first direction.
    void click(BulkColumn clicked);
};

bool entry_before(const BulkEntry& a, const BulkEntry& b, const TableSort& sort);
// "—" for pictures and texts, "…" before measuring, "None", "Mono", "Stereo", "5.1", "7.1", "{} ch".
std::string sound_text(const BulkEntry& entry);
// The video codec, the audio codec or the container's format; "—" when none is known.
std::string format_text(const BulkEntry& entry);
// Present texts bytewise (reversed when asked); a missing text after a present one either way.
std::strong_ordering compare_texts_missing_last(const std::optional<std::string>& a, const std::optional<std::string>& b,
                                                bool reversed);
// "Mono", "Stereo", "5.1", "7.1" or "{} ch".
std::string channels_text(std::uint16_t channels);

}  // namespace bulk_media_window
