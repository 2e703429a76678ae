#pragma once
// The "Rundown sheet" window shown while a sheet is made: where it is, a bar and Cancel.
#include <cstddef>

namespace app::ui {

// Draws the window over the modal backdrop; true when Cancel was pressed (never while the file
// is written).
bool rundown_sheet_window(bool writing, std::size_t done, std::size_t total);

}  // namespace app::ui
