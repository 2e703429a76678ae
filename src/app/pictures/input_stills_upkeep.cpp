// Every 3 s while connected, a still of each input the show's shots have in OBS, asked a request
// batch at a time (obs/stills.h); a round still running when the next is due is skipped, not stacked.
// A shot whose picture only its own changes change is left out once its stills are in.
// A round due while scene jobs run waits for them.
#include "app/pictures/picture_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "app/show/source_stills.h"
#include "obs/obs_handle.h"
#include "obs/stills.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr std::chrono::seconds stills_every{3};
// A round that never reported its end (its task was dropped) stops holding the next ones.
constexpr std::chrono::seconds round_given_up_after{30};

}  // namespace

namespace app {

void PictureDesk::input_stills_upkeep() {
    const auto at = context_.now();
    if (!input_stills_.polled_at) input_stills_.polled_at = at;  // counted from the App's start
    auto& obs = context_.obs_control();
    auto* handle = obs.handle();
    if (!handle || !obs.is_connected()) return;
    if (std::chrono::duration_cast<std::chrono::seconds>(at - *input_stills_.polled_at) < stills_every) return;
    // Not while Korvane's scene jobs make or change shots: a round of every input would hold
    // OBS's request threads and its graphics beside them. It runs once they are done.
    if (!handle->scene_job_count()->idle()) return;
    // Nor beside another round (the stills of shots just made or changed): the pictures it brings
    // are the fixed ones this round then leaves out.
    const bool own_running = input_stills_.running && input_stills_.running->load();
    if (handle->stills_rounds_running() > (own_running ? 1 : 0)) return;
    input_stills_.polled_at = at;
    auto& running = input_stills_.running;
    if (running && running->load() && input_stills_.round_started &&
        at - *input_stills_.round_started < round_given_up_after)
        return;
    std::vector<obs::SourceStillWanted> wanted;
    for (const auto& layer : show_.layers)
        for (const auto& shot : layer.shots) {
            if (!shot.item_a && !shot.item_b) continue;
            const auto inputs = shot_still_inputs(shot);
            // A fixed picture's still stays true: asking it again every round would keep a
            // thousand-shot show's OBS drawing a hundred stills a second.
            const bool held = std::all_of(inputs.begin(), inputs.end(),
                                          [&](const StillInput& still) { return show_.input_stills().find(still.input); });
            if (held && picture_fixed_until_changed(shot)) continue;
            for (const auto& still : inputs) wanted.push_back({still.input, still.own_size});
        }
    if (wanted.empty()) return;
    running = std::make_shared<std::atomic<bool>>(false);
    input_stills_.round_started = at;
    obs::request_source_stills_round(*handle, std::move(wanted), running);
}

void PictureDesk::hurry_input_stills() { input_stills_.polled_at = context_.now() - std::chrono::milliseconds(2400); }

}  // namespace app
