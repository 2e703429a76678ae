/*
 * Turns the check results into what the Preflight window shows: a verdict from the light counts,
 * and the status rows parted by title into permissions and machine, each keeping its order.
 */
#include "app/onboarding/preflight_rules.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

bool is_permission_title(const std::string& title) {
    return title == "Camera" || title == "Microphone" || title == "Local network";
}

}  // namespace

CheckSummary check_summary(const LightCounts& c) {
    const char* plural = c.warnings == 1 ? "" : "s";
    // The worst light decides: 5 passed, 1 warning and 2 failed reads "Not ready to go live", with
    // "1 warning" in the singular.
    if (c.failed > 0)
        return {2, 0xdc5050, "Not ready to go live",
                fmt::format("{} passed · {} warning{} · {} failed", c.passed, c.warnings, plural, c.failed)};
    if (c.warnings > 0)
        return {1, 0xe6a028, "Ready, with warnings", fmt::format("{} passed · {} warning{}", c.passed, c.warnings, plural)};
    return {0, 0x5ac85a, "Everything checks out", fmt::format("all {} checks passed", c.passed)};
}

SplitChecks split_permission_rows(const std::vector<StatusCheck>& checks) {
    SplitChecks split;
    for (const auto& row : checks) (is_permission_title(row.title) ? split.permissions : split.machine).push_back(row);
    const bool all_ok = std::all_of(split.permissions.begin(), split.permissions.end(),
                                    [](const StatusCheck& row) { return std::holds_alternative<check_state::Ok>(row.state); });
    // The size test matters because all_of is also true for an empty list, and a single row keeps
    // its own title. Three Ok rows become one; one denied row keeps all three apart.
    if (split.permissions.size() >= 2 && all_ok)
        split.permissions = {{split.permissions.size() == 3 ? "Camera, microphone and network" : "Camera and microphone",
                              check_state::Ok{"allowed"}}};
    return split;
}

}  // namespace app
