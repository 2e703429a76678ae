#pragma once
// Which show scene is on Program and which in Preview, and bringing OBS back in line with the
// program side. The program side is the truth; OBS is made to follow it.
#include "obs/ui_event.h"
#include "obsws/error.h"

#include "obs/locked.h"
#include "obs/scene_job.h"
#include "obs/scene_job_count.h"
#include "obs/scene_queue_values.h"

#include <boost/asio/awaitable.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace obsws {
class Client;
}

namespace obs {

class WakeSignal;

struct CurrentScenes {
    std::optional<std::string> program;
    std::optional<std::string> preview;
};

struct SceneTiming {
    std::chrono::milliseconds confirm_wait{150};  // between the two reads that confirm Preview
    // Between the watch's two reads of one scene on both sides, which is only told: after a fade,
    // OBS puts the old Program into Preview from its window's thread, which on a busy machine can
    // come well after the transition has ended.
    std::chrono::milliseconds same_scene_confirm_wait{1000};
    std::chrono::milliseconds retry_wait{300};    // between two attempts to set Preview
    int attempts = 24;
    std::chrono::milliseconds watch_period{3000};  // the assignment watch's pass
};

// OBS in Studio Mode drops a Program change asked for while a transition runs, yet names the
// new scene as Program from then on: a change waits for the running transition to end (at
// most `limit`; a transition OBS won't report on counts as ended).
boost::asio::awaitable<void> wait_for_transition_end(obsws::Client& client,
                                                     std::chrono::milliseconds limit = std::chrono::seconds(5));
// The companion plugin's view ("get_current_scenes"); none when it gives no answer with ok.
boost::asio::awaitable<std::optional<CurrentScenes>> current_scenes(obsws::Client& client);
// The plugin's view, else OBS's own Program and Preview requests (Preview absent when refused).
boost::asio::awaitable<obsws::Reply<CurrentScenes>> read_scene_assignment(obsws::Client& client);
// Sets Program once when it differs (after a running transition), then Preview until two reads
// confirm it; false when it never did.
boost::asio::awaitable<obsws::Reply<bool>> converge_scene_assignment(obsws::Client& client, std::string want_program,
                                                                     std::string want_preview,
                                                                     SceneTiming timing = {});
// Like converge, but when OBS already shows the wanted scenes only one read is made.
boost::asio::awaitable<obsws::Reply<bool>> ensure_scene_assignment(obsws::Client& client, bool program_is_b,
                                                                   SceneTiming timing = {});

enum class AssignmentState { Expected, Swapped, SameScene, Drift };
AssignmentState classify_assignment(std::string_view program, std::string_view preview, bool program_is_b);

// Where the watch's corrections run: a scene job of `limit` through `queue`, or (no queue) in
// the watch itself.
struct CorrectionQueue {
    std::function<bool(SceneJob)> queue;
    std::chrono::nanoseconds limit{long_scene_job_limit};
};

// The scene assignment watch of one connection: every period, or at once when woken, compares
// OBS's assignment with the program side and adopts a swap, explains a same-scene selection or
// puts the scenes back. A read with a scene job at work across it is not judged: it is taken
// again once the jobs are done. Putting the scenes back is a scene job of its own, in turn with
// the TAKE, and the watch looks again once it ended. Ends when the scene collection changed, five
// reads in a row failed, or the queue took no more jobs.
boost::asio::awaitable<void> scene_assignment_watch(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                                    std::shared_ptr<WakeSignal> scene_change_signal,
                                                    std::shared_ptr<std::atomic<bool>> scene_collection_changed,
                                                    Shared<bool> program_is_b,
                                                    std::shared_ptr<SceneJobCount> scene_jobs,
                                                    CorrectionQueue corrections, SceneTiming timing = {});

// Fix Scenes: the operator's repair of the assignment.
boost::asio::awaitable<void> run_fix_scenes(std::shared_ptr<obsws::Client> client, UiEventSender events, bool program_is_b,
                                            SceneTiming timing = {});
boost::asio::awaitable<void> set_transition(std::shared_ptr<obsws::Client> client, UiEventSender events, std::string name);
boost::asio::awaitable<void> set_transition_duration(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                                     std::int64_t milliseconds);
// Takes OBS's empty default "Scene" out of Korvane's scene collection; silent unless it did.
boost::asio::awaitable<void> tidy_scene_collection(std::shared_ptr<obsws::Client> client, UiEventSender events);

}  // namespace obs
