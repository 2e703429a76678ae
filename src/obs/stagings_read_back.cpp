/*
 * Waits a while for queued scene jobs to end, then reads the Program scene and the items of both
 * show scenes and sends them as one event. The job counts are noted in the event, so that it shows
 * whether scene jobs were still open when the reading began.
 */
#include "obs/stagings_read_back.h"

#include "obs/json_fields.h"
#include "obs/one_shot.h"
#include "obs/scene_assignment.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

asio::awaitable<std::optional<ui_event::StagingsReadBack>> read_stagings(obsws::Client& client,
                                                                         const SceneJobCount& jobs) {
    ui_event::StagingsReadBack read;
    // Taken before the first request, so jobs queued during the reading are not counted. More jobs
    // may end between the two loads, hence ">=" below.
    read.jobs_queued = jobs.queued.load();
    read.jobs_idle = jobs.ended.load() >= read.jobs_queued;
    // A failure here leaves the Program scene unset and the reading goes on; a failed item list
    // below gives up the whole result.
    if (auto scenes = co_await read_scene_assignment(client)) read.program_scene = scenes->program;
    // Plain values only across a co_await: GCC 12 mishandles initializer lists kept there.
    for (int side = 0; side < 2; ++side) {
        const bool is_b = side == 1;
        json scene = {{"sceneName", show_scene(is_b)}};
        auto items = co_await client.call("GetSceneItemList", std::move(scene));
        if (!items) co_return std::nullopt;
        for (const auto& item : items->value("sceneItems", json::array())) {
            if (!item.is_object()) continue;
            auto id = whole_field(item, "sceneItemId");
            auto enabled = bool_field(item, "sceneItemEnabled");
            if (!id || *id < 0 || !enabled) continue;
            read.items.push_back({is_b, static_cast<ItemId>(*id), text_field(item, "sourceName").value_or(""), *enabled});
        }
    }
    co_return read;
}

void read_back_stagings(ObsHandle& handle) {
    one_shot(handle, "read back Program and Preview", NotConnected::Silent,
             [jobs = handle.scene_job_count()](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // 80 waits of 25 ms make the 2 s; after that the scenes are read even if jobs are
                 // still open.
                 for (int wait = 0; wait < 80 && !jobs->idle(); ++wait)
                     co_await sleep_for(std::chrono::milliseconds(25));
                 if (auto read = co_await read_stagings(*client, *jobs)) events.send(std::move(*read));
             });
}

}  // namespace obs
