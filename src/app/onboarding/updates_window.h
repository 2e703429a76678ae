#pragma once
// The Check for Updates window: a Help-menu check's progress or answer, a newer release's
// notes, and the installation from inside Korvane with its progress, which goes on (and is
// taken in) while the window is closed.
#include "app/desk_hooks/update_checks_state.h"
#include <string>

namespace app {

// Takes in the installation's progress, then draws the window while it is open and carries out
// what was asked in it. True when the operator chose "Restart and update": the caller closes
// the main window the ordinary way (unsaved changes asked about first).
bool show_updates_window(UpdateChecks& checks, bool busy, const std::string& site);

// "Downloading {} of {} MB", or "Downloading {} MB" without a total (MB: bytes / 1,048,576,
// rounded).
std::string download_bar_text(std::uint64_t received, std::optional<std::uint64_t> total);

}  // namespace app
