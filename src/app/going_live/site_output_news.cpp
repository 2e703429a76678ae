// What the status line says as the plugin reports on a site output: each change once (connected,
// lost and trying again, connected again, not sending), and nothing while a fresh output may
// still be connecting.
#include "app/desk_hooks/going_live.h"

#include <fmt/format.h>

namespace app {

std::string site_output_label(const SiteOutput& output) {
    return fmt::format("{} {}", output.portrait ? "▯" : "▭", output.label);
}

std::optional<StatusText> site_output_news(SiteOutputState& state, bool in_grace, const SiteOutputReport& report,
                                           std::string_view label) {
    using S = SiteOutputState;
    if (!report.active) {
        const bool says = state == S::Connected || state == S::Reconnecting || (state == S::None && !in_grace);
        if (!says) return std::nullopt;
        state = S::Failed;
        const std::string why = report.last_error.empty() ? "the site couldn't be reached" : report.last_error;
        return StatusText{fmt::format("{} isn't sending: {}", label, why), true};
    }
    if (report.reconnecting) {
        if (state == S::Reconnecting) return std::nullopt;
        state = S::Reconnecting;
        return StatusText{fmt::format("{} lost its connection: trying again…", label), true};
    }
    if (report.bytes == 0 || state == S::Connected) return std::nullopt;
    const bool again = state == S::Reconnecting;
    state = S::Connected;
    return StatusText{fmt::format("{} connected{}", label, again ? " again." : "."), false};
}

}  // namespace app
