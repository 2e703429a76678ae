// Whether OBS still answers. Its output poller comes back about once a second while OBS works;
// an OBS that hangs (a stopped process, a dialog holding its main thread) keeps the connection
// open and answers nothing. After a few seconds of that the operator is told, in the status line,
// the status bar and the on-air banner, and TAKE waits; once OBS answers again, a scene change
// that ran out of time meanwhile may have been carried out in part, so Program and Preview are
// read back from OBS and taken as they are there.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/staging_port.h"

#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "obs/scene_queue_values.h"
#include "obs/stagings_read_back.h"
#include "private_obs/scene_names.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

using namespace std::chrono_literals;

// How long OBS may leave the poller unanswered before the operator hears of it.
constexpr auto not_answering_after = 5s;
// A read back taken while Korvane's own scene changes still ran is tried again, this often.
constexpr int read_back_tries = 5;

long whole_seconds(app::Clock::duration d) { return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(d).count()); }

}  // namespace

void app::ObsConnectionDesk::obs_answered() {
    const auto at = ctx_.now();
    obs_.last_answer_at = at;
    if (auto since = std::exchange(obs_.not_answering_since, std::nullopt)) {
        diagnostics::log(fmt::format("OBS answers again after {} s", whole_seconds(at - *since)));
        ctx_.say(fmt::format("OBS is answering again (it didn't for {} s).", whole_seconds(at - *since)));
    }
    if (obs_.read_back_owed && !ctx_.obs_control().handle()) obs_.read_back_owed = false;
    if (obs_.read_back_owed) read_back_stagings();
}

void app::ObsConnectionDesk::obs_answer_watch() {
    if (!ctx_.obs_control().is_connected()) {
        obs_.last_answer_at.reset();
        obs_.not_answering_since.reset();
        obs_.read_back_owed = false;
        return;
    }
    const auto at = ctx_.now();
    // The clock runs from the poller's first round on this connection; it waits while OBS changes
    // its video.
    if (!obs_.last_answer_at) return;
    if (facts_.pending_video_switch) {
        if (!obs_.not_answering_since) obs_.last_answer_at = at;
        return;
    }
    if (obs_.not_answering_since || at - *obs_.last_answer_at < not_answering_after) return;
    obs_.not_answering_since = *obs_.last_answer_at;
    diagnostics::log("OBS hasn't answered for 5 s");
    ctx_.set_status(fmt::format("⚠ OBS isn't answering (for {} s): the picture on air may be frozen, and TAKE waits until "
                           "OBS answers again.",
                           whole_seconds(at - *obs_.last_answer_at)),
               true);
}

// Asked once OBS answers (and again while the read comes back older than Korvane's own changes).
void app::ObsConnectionDesk::read_back_stagings() {
    auto* handle = ctx_.obs_control().handle();
    if (!handle) return;
    obs_.read_back_owed = false;
    obs::read_back_stagings(*handle);
}

void app::ObsConnectionDesk::take_stagings_read_back(const obs::ui_event::StagingsReadBack& read) {
    auto* handle = ctx_.obs_control().handle();
    if (!handle) return;
    const auto& take = staging_.take_state();
    // Read while Korvane's own scene changes ran, or before it queued more: OBS is about to show
    // something else. A restarted Korvane's read comes before any change of its own.
    const bool stale = !read.jobs_idle || read.jobs_queued != handle->scene_job_count()->queued.load() ||
                       (take.take_settle_until && ctx_.now() < *take.take_settle_until);
    if (!read.at_connect && stale) {
        if (++obs_.read_back_attempts <= read_back_tries) obs_.read_back_owed = true;
        diagnostics::log("Program and Preview read back older than Korvane's own scene changes, read again");
        return;
    }
    obs_.read_back_attempts = 0;
    // OBS's Program scene decides which of the two is on air.
    bool program_is_b = handle->program_is_b();
    if (read.program_scene == obs::show_scene(true)) program_is_b = true;
    else if (read.program_scene == obs::show_scene(false)) program_is_b = false;
    if (program_is_b != handle->program_is_b()) handle->program_is_b_cell()->set(program_is_b);
    auto notes = staging_.adopt_scenes(program_is_b, read.items);
    if (read.at_connect) {
        // The restarted Korvane's cues: the one Program shows is on air, Preview's is in Preview.
        staging_.mark_program_cue(staging_.cue_shown_by(show_.program()));
        staging_.mark_preview_cue(staging_.cue_shown_by(show_.preview()));
        if (!notes.empty())
            ctx_.say(fmt::format("Took what OBS shows as Korvane's own: {}.", fmt::join(notes, "; ")));
        return;
    }
    if (notes.empty()) {
        diagnostics::log("Program and Preview read back after OBS's late answer: as Korvane had them");
        return;
    }
    ctx_.set_status(fmt::format("A scene change ran out of time while OBS didn't answer: Program and Preview are now as "
                           "OBS shows them ({}).",
                           fmt::join(notes, "; ")),
               true);
}
