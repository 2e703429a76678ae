#pragma once
// What the scene-job and live-update queues carry besides the jobs themselves, their limits and
// texts: plain values, so the handle's header can name them without the jobs' coroutine type.
#include "obs/locked.h"
#include "obs/ui_event.h"

#include <chrono>
#include <string>
#include <variant>
#include <vector>

namespace obs {

// The limits the scene-job wrappers use.
inline constexpr std::chrono::seconds scene_job_limit{15};
inline constexpr std::chrono::seconds long_scene_job_limit{60};

namespace live_update {
struct SetFile {
    std::string source;
    std::string file;
};
struct SetOpacity {
    std::string source;
    float opacity = 1.0f;
};
struct EnsureOpacityFilter {
    std::string source;
};
struct Wait {
    std::chrono::nanoseconds duration{};
};
}  // namespace live_update

using LiveUpdate =
    std::variant<live_update::SetFile, live_update::SetOpacity, live_update::EnsureOpacityFilter, live_update::Wait>;
using LiveUpdateBatch = std::vector<LiveUpdate>;

// The program side as it was when a job was queued. A job that addresses Program or Preview
// checks it first: when a TAKE (or the scene-assignment check) changed the roles since, the job
// logs the drop text and sends nothing.
struct ProgramSideStamp {
    Shared<bool> program_is_b;
    bool queued_value = false;

    // True (after logging the drop text) when the roles changed since queueing.
    bool dropped(const UiEventSender& events) const;
};

inline constexpr const char* take_drop_text = "A scene change sent during a TAKE was dropped: the TAKE came first.";
inline constexpr const char* job_timeout_text = "OBS didn't answer a scene change in time; carrying on with the next.";
inline constexpr const char* not_connected_text = "Not connected to OBS";

}  // namespace obs
