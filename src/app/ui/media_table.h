#pragma once
// What the media tables (the Library list and the Bulk Media table) share: column widths that
// the operator drags and that give way when the panel is narrow, sortable headers, the dash of a
// missing value, shape badges and the kind's emoji in place of a thumbnail.
#include "media/media_kind.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ImVec2;

namespace bulk_media_window {

// The columns of a table: fixed ones first, then one flexible column, the resizable ones and
// fixed ones last.
struct ColumnPlan {
    std::vector<float> leading;
    float flexible_min = 0;
    std::vector<float> defaults;  // of the resizable columns
    std::vector<float> minimums;
    std::vector<float> trailing;
};

// The widths of all columns in the plan's order (the flexible one after the leading ones), with
// the resizable ones at `resizable` (the defaults when its length differs). When the columns, the
// `spacing` between them and `scrollbar` don't fit `available`, the resizable columns give way
// from the rightmost leftwards, each down to its minimum, so the flexible column keeps its own.
std::vector<float> fit_columns(const ColumnPlan& plan, const std::vector<float>& resizable, float available,
                               float spacing, float scrollbar);

// As `fit_columns`, with the resizable widths the operator last dragged (kept by the GUI toolkit
// under `id`) and the room of the current table area.
std::vector<float> column_widths(const std::string& id, const ColumnPlan& plan);
// Declares the table's columns at exactly these widths; the table itself resizes none of them.
void exact_columns(const std::vector<std::string>& names, const std::vector<float>& widths);
// Last in the table (given its top left corner and height): a divider at the right edge of each
// resizable column; dragging one changes that column within its limits, a double-click restores
// every default. Answers the resizable widths when they changed.
std::optional<std::vector<float>> column_dividers(const ColumnPlan& plan, const std::vector<float>& widths,
                                                 const ImVec2& top_left, float height);
// Keeps the resizable widths under `id` (in the window that `column_widths` reads them in).
void store_column_widths(const std::string& id, const std::vector<float>& widths);

// A sortable header's label: "{label} ▲"/"▼" on the current column (right-aligned when
// `numeric`), the bare label dimmed on the others; answers whether it was clicked.
bool sort_header_label(const std::string& label, bool current, bool descending, bool numeric);
// A sortable column's header, columns named by their small numbers: the label with " ▲" or " ▼"
// on the current column; a click on it reverses the direction, a click on another makes that one
// current, descending for the columns 2, 4, 7, 8 and 9.
void sortable_header(const std::string& label, std::uint8_t column, bool numeric, std::uint8_t& current,
                     bool& descending);

// The dimmed "—" of a missing value, centred in the cell.
void dash_cell();
// A shape badge coloured by its text.
void aspect_badge(const std::string& text);
// "🎬", "🎵", "🖼", "📄".
const char* kind_emoji(media::MediaKind kind);

}  // namespace bulk_media_window
