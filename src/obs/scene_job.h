#pragma once
// Scene jobs and live updates: the two ordered roads to OBS.
//
// A SceneJob is a boxed coroutine that the scene-job worker runs strictly one after another in
// queue order, each raced against its limit (counted from its own start). When the limit runs
// out the job is cancelled where it waits: a request in flight is abandoned and no further
// request of the job is sent (the client refuses requests from a cancelled coroutine).
//
// A LiveUpdate batch is applied element by element by the live-update worker.
#include "obs/locked.h"
#include "obs/ui_event.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace obs {

struct SceneJob {
    // Creates the job's coroutine when the worker starts it.
    std::function<boost::asio::awaitable<void>()> job;
    std::chrono::nanoseconds limit{std::chrono::seconds(15)};
};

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
