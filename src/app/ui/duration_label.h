#pragma once
// A media file's length in the Library and Bulk Media tables: "1:05", or "1:02:03" from an hour
// on, in the monospace style, against the right edge of its cell.
namespace app::ui {

void duration_label(double seconds);

}  // namespace app::ui
