#pragma once
// What the App keeps of the portrait scenes it keeps up to date: the plan last sent for each side
// ("Korvane A · Portrait" first), sides to send again, and when it last looked.
#include "app/ui/portrait_plan.h"
#include "app/ui/portrait_tiles.h"
#include "app/status_line.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class ShowModel;
struct Shot;

inline constexpr auto portrait_refresh_every = std::chrono::milliseconds(500);
inline constexpr auto portrait_refresh_while_editing = std::chrono::milliseconds(120);
inline constexpr auto portrait_mark_resend_after = std::chrono::seconds(2);

struct PortraitRefresh {
    bool active = false;  // the refresh ran since the portrait scenes were last removed
    std::optional<Clock::time_point> refreshed_at;
    std::optional<Clock::time_point> changed_at;  // the last edit of a portrait arrangement
    std::array<std::optional<PortraitPlan>, 2> plans;  // last sent, by side (B is 1)
    std::array<std::optional<Clock::time_point>, 2> side_marks;  // builds to send again
    std::array<bool, 2> updating{};  // the last plan sent has not been answered by OBS yet
    // The number of the last build sent, by side: OBS answers builds in order, and only the
    // answer to the last one says what the side shows now.
    std::array<std::uint64_t, 2> sent_builds{};
};

// The interval of the refresh: quick for a second after a portrait edit.
std::chrono::milliseconds portrait_interval(const PortraitRefresh& refresh, Clock::time_point now);

// What one frame of the refresh goes by.
struct PortraitFacts {
    bool wanted = false;        // a chosen destination sends the portrait picture or the 9:16 monitor is open
    bool connected = false;
    bool scenes_built = false;  // OBS reported a portrait scene built
    bool streaming = false;     // the stream or the portrait stream runs
    bool program_b = false;
};

// A plan for one side (B: true) and the number of its build, which OBS's answer carries back.
struct PortraitSend {
    bool side = false;
    PortraitPlan plan;
    std::uint64_t build = 0;
};

// What the frame asks of OBS: new plans by side, Preview's side first, or the removal of both
// portrait scenes.
struct PortraitSends {
    std::vector<PortraitSend> plans;
    bool remove_scenes = false;
};

// One frame of the refresh, the App's and a script's alike; `plan_of` makes a side's plan, and
// `refreshing` runs first on each refresh that makes plans (the 9:16 pages the plans show).
PortraitSends portrait_refresh_frame(PortraitRefresh& refresh, const PortraitFacts& facts, Clock::time_point now,
                                     const std::function<PortraitPlan(PictureMode)>& plan_of,
                                     const std::function<void()>& refreshing = {});
// OBS's answer to a sent build: a build that could not place everything is sent again once its
// mark is 2 s old. The answer to a build that a newer one of its side follows changes nothing:
// the newer one is still to come.
void portrait_synced(PortraitRefresh& refresh, bool side, std::uint64_t build, bool retry, Clock::time_point now);

// Runs `read` with every layout group edited in Preview holding the version that is on air, then
// puts back the version the show held: what Program shows is read without changing the show.
void with_on_air_placements(ShowModel& model, const GroupStagingState& groups, const std::function<void()>& read);

// The portrait plan of a picture mode. Preview and Program use the view inputs of their own
// scene side for shots shown through the shared view (`shared_view`); Program shows the version
// of a group edited in Preview that is on air, and the show holds the other one again afterwards.
PortraitPlan portrait_picture_plan(ShowModel& model, const GroupStagingState& groups, const TileSources& sources,
                                   PictureMode mode, bool program_b,
                                   const std::function<bool(const Shot&)>& shared_view,
                                   const std::optional<std::string>& background_png);

}  // namespace app
