// The guided tour's driver, once a frame after the Preflight window: a step's entry (its log
// line, the show as it was for Back, its voice and cue), Back's replay one action at a time, the
// step's cue, its event and the waits before moving on, and in a tutorial recording the timed
// events and the move on after each voice; then the ring over the lit area.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/main_windows_port.h"

#include "app/desk_hooks/cue_port.h"
#include "app/onboarding/tour_cues.h"
#include "app/onboarding/tutorial_run.h"
#include "app/onboarding/welcome_tour.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/labels.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

using namespace std::chrono_literals;

void app::OnboardingDesk::start_tour(std::vector<show::Step> steps) {
    auto& t = tour_;
    t.steps = std::move(steps);
    t.step = t.steps.empty() ? std::nullopt : std::optional<std::size_t>(0);
    t.logged_step.reset();
    t.snapshots.assign(t.steps.size(), std::nullopt);
    t.entered_by_back = false;
    t.replay.clear();
    t.replay_not_before.reset();
    t.last_lit.reset();
    if (!t.step) return;
    diagnostics::log(fmt::format("Tour: started with {} steps, lighting '{}'", t.steps.size(), t.steps.front().area));
}

void app::OnboardingDesk::enter_tour_step(std::size_t index) {
    auto& t = tour_;
    // A copy: Back's restore takes the tour state aside for a while.
    const auto step = t.steps[index];
    t.logged_step = index;
    app::log_path(fmt::format("tour: step {} ({}){}", index + 1, step.id, t.entered_by_back ? ", by Back" : ""));
    if (tutorial_) {
        t.recording = app::TourRecording{};
        t.recording.entered_at = context_.now();
        app::write_event_line(*tutorial_, context_.now(),
                              {{"event", "step"},
                               {"idx", index},
                               {"id", step.id},
                               {"until", std::string(show::until::name(step.until))},
                               {"area", step.area}});
    }
    if (!std::exchange(t.entered_by_back, false)) {
        t.snapshots.resize(t.steps.size());
        t.snapshots[index] = project_file_json();
    } else if (index < t.snapshots.size() && t.snapshots[index]) {
        const auto snapshot = *t.snapshots[index];
        tour_restore_step(snapshot);
    }
    t.baseline = tour_tally();
    t.event_seen_at.reset();
    t.voice.reset();
    t.pending_voice.reset();
    t.pending_voice_seen.reset();
    if (!step.voice.empty()) {
        // Only a plain file name inside the tour's own "voice" folder is played.
        const auto folder = t.folder ? t.folder : app::welcome_tour_folder();
        const std::filesystem::path name(step.voice);
        std::error_code error;
        const bool plain = name.has_filename() && name == name.filename() && name != "." && name != "..";
        const auto clip = folder ? *folder / "voice" / name : std::filesystem::path();
        // A link could lead out of the folder: only a file that is itself there plays.
        if (!folder || !plain || !std::filesystem::is_regular_file(std::filesystem::symlink_status(clip, error))) {
            context_.say(fmt::format("The tour's voice \"{}\" isn't in this copy of Korvane.", step.voice));
        } else if (step.stage) {
            t.pending_voice = clip;
        } else {
            t.voice = app::TourVoice::start(clip, context_.settings().viewer_output_name, context_.settings().ffmpeg_path);
        }
    }
    t.stage_pending = step.stage.has_value();
    t.scroll_pending = true;
    if (step.close == "preflight") main_windows_.close_preflight();
}

void app::OnboardingDesk::tour_frame() {
    run_tour_step();
    // A step moved on this frame is lit (and its lines written) once it has been entered.
    if (tour_.step && tour_.logged_step == tour_.step) tour_highlight();
}

void app::OnboardingDesk::run_tour_step() {
    auto& t = tour_;
    if (!t.step) {
        t.voice.reset();
        t.logged_step.reset();
        return;
    }
    if (*t.step >= t.steps.size()) {
        t.step.reset();
        return;
    }
    const std::size_t index = *t.step;
    if (t.logged_step != index) enter_tour_step(index);
    const auto& step = t.steps[index];

    // Back's replay, one action at a time; nothing else of the tour runs meanwhile.
    if (t.replay_not_before && context_.now() < *t.replay_not_before) return;
    if (!t.replay.empty()) {
        if (run_tour_action(t.replay.front())) t.replay.pop_front();
        return;
    }
    if (std::exchange(t.replay_not_before, std::nullopt)) t.baseline = tour_tally();  // the replay isn't the operator's doing

    // The step's cue opens first, once its pictures are made; its voice follows a second later.
    if (t.stage_pending) {
        if (const auto* cue = app::tour_cue_named(show_, *step.stage)) {
            if (!tour_cue_ready(*cue)) return;
            cues_.open_cue(cue->id);
        }
        t.stage_pending = false;
        return;
    }
    if (t.pending_voice) {
        if (!t.pending_voice_seen) t.pending_voice_seen = context_.now();
        if (context_.now() - *t.pending_voice_seen >= 1s)
            t.voice = app::TourVoice::start(*std::exchange(t.pending_voice, std::nullopt), context_.settings().viewer_output_name,
                                            context_.settings().ffmpeg_path);
    }

    if (t.baseline && app::until::is_met(step.until, *t.baseline, tour_tally())) {
        if (!t.event_seen_at) t.event_seen_at = context_.now();
        const auto seen = *t.event_seen_at;
        bool go = true;
        // After a TAKE the picture settles: Preview emptied a second ago, or four seconds at most.
        if (step.until == show::Until::take) {
            const auto& cleared = staging_.take_state().preview_cleared_at;
            go = (cleared && *cleared >= seen && context_.now() - *cleared >= 1s) || context_.now() - seen >= 4s;
        }
        if (go && context_.now() - seen >= 700ms) {
            t.moved_on_at = context_.now();
            t.step = index + 1 < t.steps.size() ? std::optional<std::size_t>(index + 1) : std::nullopt;
            return;
        }
    }
    if (tutorial_) tour_recording_step(index);
}

void app::OnboardingDesk::tour_recording_step(std::size_t index) {
    auto& t = tour_;
    auto& rec = t.recording;
    const auto& step = t.steps[index];
    const auto at = context_.now();
    if (t.voice && !rec.voice_written)
        if (const auto started = t.voice->started_at()) {
            rec.voice_written = true;
            app::write_event_line(*tutorial_, *started,
                                  {{"event", "voice"}, {"idx", index}, {"id", step.id}, {"file", step.voice}});
        }
    const bool done = t.voice ? t.voice->done() : !t.pending_voice && at - rec.entered_at >= 2500ms;
    if (done && !rec.voice_done_at) {
        rec.voice_done_at = at;
        app::write_event_line(*tutorial_, at, {{"event", "voice_done"}, {"idx", index}, {"id", step.id}});
    }
    if (step.until != show::Until::next || !rec.voice_done_at || rec.moved_on || at - *rec.voice_done_at < 1200ms)
        return;
    rec.moved_on = true;
    if (index + 1 < t.steps.size()) {
        t.step = index + 1;
        return;
    }
    t.step.reset();
    app::write_event_line(*tutorial_, at, {{"event", "end"}});
    tutorial_->close_deadline = at + 8s;
}
