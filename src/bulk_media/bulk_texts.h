#pragma once
// The short texts the Bulk Media table, tiles and detail pane show for a file: dates, sizes,
// lengths, rates and the shape label.
#include "bulk_media/bulk_entry.h"

#include <optional>
#include <string>

namespace bulk_media_window {

// "Mar 4" in the current year, "Mar 4, 2025" otherwise; a text that is no "%Y-%m-%d" date as it is.
std::string short_date(const std::string& date, int current_year);
// The table's and tiles' size: "1.2 GB", "3.4 MB", "12 KB" (at least 1 KB).
std::string size_text(std::uint64_t bytes);
// The Properties' "File size": "{} KB" under 1 MB, else "{:.1} MB" / "{:.1} GB".
std::string file_size_text(std::uint64_t bytes);
// 48000 Hz "48", 44100 Hz "44.1".
std::string khz_text(std::uint32_t hertz);
// "30 fps", "29.97 fps".
std::string fps_text(double fps);
// The Shape column's label: "Banner", a named shape, "Other", "Text" for a text without a size.
std::optional<std::string> shape_label(const BulkEntry& entry);
// The tile's second line by kind and size.
std::string tile_detail(const BulkEntry& entry, int current_year);
// The Properties' "Sound" value; none when the row is left out.
std::optional<std::string> sound_property(const BulkEntry& entry);
// The calendar year in local time now.
int current_local_year();

}  // namespace bulk_media_window
