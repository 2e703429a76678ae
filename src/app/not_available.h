#pragma once
// A subsystem this build doesn't have yet says so instead of pretending to have done the work:
// one log line per missing thing, "{what} is not available in this build yet".
#include <string>
#include <string_view>

namespace app {

// Logs the line the first time `what` is asked for; true the first time.
bool note_not_available(std::string_view what);
// The line itself, for a status text.
std::string not_available_text(std::string_view what);

}  // namespace app
