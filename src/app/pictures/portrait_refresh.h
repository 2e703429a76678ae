#pragma once
// What the App keeps of the portrait scenes it keeps up to date: the plan last sent for each side
// ("Korvane A · Portrait" first), sides to send again, and when it last looked.
#include "app/pictures/portrait_plan.h"
#include "app/status_line.h"

#include <array>
#include <chrono>
#include <optional>

namespace app {

inline constexpr auto portrait_refresh_every = std::chrono::milliseconds(500);
inline constexpr auto portrait_refresh_while_editing = std::chrono::milliseconds(120);
inline constexpr auto portrait_mark_resend_after = std::chrono::seconds(2);

struct PortraitRefresh {
    bool active = false;  // the refresh ran since the portrait scenes were last removed
    std::optional<Clock::time_point> refreshed_at;
    std::optional<Clock::time_point> changed_at;  // the last edit of a portrait arrangement
    std::array<std::optional<PortraitPlan>, 2> plans;  // last sent, by side (B is 1)
    std::array<std::optional<Clock::time_point>, 2> side_marks;  // builds to send again
    std::array<bool, 2> updating{};  // a plan was sent and OBS has not answered yet
};

// The interval of the refresh: quick for a second after a portrait edit.
std::chrono::milliseconds portrait_interval(const PortraitRefresh& refresh, Clock::time_point now);

}  // namespace app
