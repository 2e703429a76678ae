#pragma once
// The OBS handle's cells that the connection task and its steps read and write, gathered so
// that a connection can be run against a handle or against cells of its own (tests).
#include "obs/obs_handle.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace obs {

struct ConnectionCells {
    Shared<ClientRef> client_slot = make_shared_cell<ClientRef>();
    Shared<bool> program_is_b = make_shared_cell(false);
    Shared<CanvasSize> canvas_size = make_shared_cell(CanvasSize{});
    Shared<InputKinds> input_kinds = make_shared_cell(InputKinds{});
    Shared<DividerItems> divider_items = make_shared_cell(DividerItems{});
    std::shared_ptr<std::atomic<bool>> outputs_poll_paused = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> launched_obs = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<SceneJobCount> scene_jobs = make_scene_job_count();
    // The handle's scene-job queue, for the connection's own changes to the show scenes; without
    // one (cells of a test's own) they run in the task that makes them.
    std::function<bool(SceneJob)> queue_scene_job;
    std::chrono::nanoseconds long_scene_job_limit = obs::long_scene_job_limit;
    // Held by a change of OBS's video and by the requests that read the video meanwhile; none
    // in cells of a test's own.
    std::shared_ptr<korvane::AsyncMutex> video_lock;

    static ConnectionCells of(const ObsHandle& handle) {
        return {handle.client_slot(),        handle.program_is_b_cell(),  handle.canvas_cell(),
                handle.input_kinds_cell(),   handle.divider_items_cell(), handle.outputs_poll_paused(),
                handle.launching_obs(),      handle.scene_job_count(),    handle.scene_job_queue(),
                handle.options().long_scene_job_limit, handle.video_lock()};
    }
};

// Empties the slot only when it still holds this very client; true when it did.
inline bool take_client_if(const Shared<ClientRef>& slot, const obsws::Client* client) {
    return slot->with([client](ClientRef& held) {
        if (!held || held.get() != client) return false;
        held.reset();
        return true;
    });
}

}  // namespace obs
