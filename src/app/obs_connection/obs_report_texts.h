#pragma once
// What the event pump says on the status line for OBS's reports beyond the connection's own,
// and the little it remembers so that a report repeated by OBS is not said again.
#include "obs/ui_event.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace app {

struct ReportText {
    std::string text;
    bool is_error = false;
    bool operator==(const ReportText&) const = default;
};

struct ReportMemory {
    bool plugin_missing = false;                                  // said while it stays missing
    std::set<std::pair<std::string, std::string>> plugin_refusals;  // (request, error), each said once
    std::optional<std::string> feed_error;                        // the monitor feed's last failure
    std::uint8_t browser_render_shown = 3;                        // the last verdict said; 3: none yet
};

// The status line for the report, if it gives one.
std::optional<ReportText> report_text(const obs::UiEvent& event, ReportMemory& memory);

}  // namespace app
