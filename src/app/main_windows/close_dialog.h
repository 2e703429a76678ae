#pragma once
// The close dialog's answer row.
#include <cstdint>

namespace app {

// The answer written by the close dialog's buttons.
enum class CloseChoice : std::uint8_t { Cancel = 0, Close = 1, SaveThenClose = 2, None = 3 };

// "Cancel", then "Close without saving" and "Save and close" when the show has unsaved
// changes, otherwise "Disconnect and close". At most one answer per frame.
void close_dialog_buttons(CloseChoice& choice, bool unsaved);

}  // namespace app
