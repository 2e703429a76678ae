#pragma once
// The Preflight window's rules that need no drawing: the header card's verdict, the permission
// rows split off the Quick Status list (and merged when all are allowed), and the tab buttons.
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/status_checks.h"
#include "app/desk_hooks/status_lights.h"

#include <array>
#include <string>
#include <vector>

namespace app {

// The header card: its icon kind (0 all passed, 1 warnings, 2 failures), colour, title and counts.
struct CheckSummary {
    int icon_kind = 0;
    unsigned colour = 0;  // 0xRRGGBB
    std::string title;
    std::string counts;
    bool operator==(const CheckSummary&) const = default;
};
CheckSummary check_summary(const LightCounts& counts);

// The permission rows ("Camera", "Microphone", "Local network") in their order, and the others.
// Two or more permission rows that are all Ok become one row.
struct SplitChecks {
    std::vector<StatusCheck> permissions;
    std::vector<StatusCheck> machine;
};
SplitChecks split_permission_rows(const std::vector<StatusCheck>& checks);

struct PreflightTabButton {
    PreflightTab tab;
    const char* text;
};
inline constexpr std::array<PreflightTabButton, 6> preflight_tabs = {{
    {PreflightTab::QuickStatus, "Quick Status"},
    {PreflightTab::Video, "🎞 Video"},
    {PreflightTab::Audio, "🔊 Audio"},
    {PreflightTab::Streaming, "📡 Streaming"},
    {PreflightTab::Recording, "⏺ Recording"},
    {PreflightTab::PreviewAudio, "🔍 Preview Audio"},
}};

}  // namespace app
