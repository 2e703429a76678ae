// Quick Status from the App's own state, the light rows, and the permission rows with their
// buttons, the "Allow all…" queue and the local-network check.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "ndi/ndi_runtime.h"
#include "app/desk_hooks/going_live.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/level_reports.h"
#include "app/desk_hooks/obs_watch.h"
#include "app/desk_hooks/stream_watch.h"
#include "app/app_state.h"
#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/ui/modal_dialog.h"

#include "app/desk_hooks/stream_health_state.h"
#include "app/onboarding/machine_snapshot.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/status_checks.h"
#include "app/ui/painted.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "ndi/network_check.h"
#include "obs/obs_handle.h"
#include "recording_settings/recording_summary.h"
#include "show_records/destination.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <thread>

namespace {

// For the log line only: it keeps "None", a status that was not read because private_obs is off,
// apart from a status that was read, written as Some(...).
std::string optional_status_text(const std::optional<app::AccessStatus>& status) {
    return status ? fmt::format("Some({})", app::access_status_name(*status)) : "None";
}

// The open show's destinations as the settings hold them, once the stream keys were read this run
// (only whether a key is there counts); none before.
std::optional<std::vector<app::DestinationFact>> show_destination_facts(const app::GoingLive& live,
                                                                        const settings::AppSettings& settings) {
    // No answer is not the same as an empty list: nullopt means the keys are still unread, while
    // an empty list means they were read and the show has no destination found in the settings.
    if (!live.stream_key_cache) return std::nullopt;
    std::vector<app::DestinationFact> listed;
    for (const auto& id : live.show_destinations) {
        auto d = std::find_if(settings.destinations.begin(), settings.destinations.end(),
                              [&](const show::Destination& each) { return each.id == id; });
        // The show keeps ids only, so an id whose destination is no longer in the settings is
        // passed over. The others stay in the show's order.
        if (d == settings.destinations.end()) continue;
        listed.push_back({d->name, d->landscape, d->portrait, d->server,
                          live.stream_key_cache->contains(destinations::key_name(d->id, false)),
                          live.stream_key_cache->contains(destinations::key_name(d->id, true)), d->stream_extra,
                          d->max_kbps});
    }
    return listed;
}

// Quick Status's "Recording" row from the profile OBS reported and its video settings (the sizes
// only when all four are known).
app::RecordingSummaryFact recording_row_fact(const obs::ui_event::RecordingSetup& setup,
                                             const std::optional<obs::ui_event::VideoSettings>& video,
                                             const std::optional<app::ObsStartedWith>& started) {
    recording_settings::RecordingProfile profile;
    // An empty mode leaves the profile's own initial value in place, instead of overwriting it
    // with an empty text.
    if (!setup.output_mode.empty()) profile.output_mode = setup.output_mode;
    profile.rec_encoder = setup.rec_encoder;
    profile.rec_quality = setup.rec_quality;
    std::optional<recording_settings::VideoSizes> sizes;
    // A zero counts as not known. With a base of 1920 by 1080 and an output width of 0, no sizes
    // are passed at all, so the summary is never given half a pair.
    if (video && video->base_width && video->base_height && video->output_width && video->output_height)
        sizes = recording_settings::VideoSizes{video->base_width, video->base_height, video->output_width,
                                               video->output_height};
    std::optional<recording_settings::StartedWith> in_use;
    // `started` is dereferenced on the strength of this answer, so recording_settings_wait has to
    // say no when `started` is empty.
    if (app::recording_settings_wait(started, setup.rec_encoder, setup.rec_quality))
        in_use = recording_settings::StartedWith{started->rec_encoder, started->rec_quality};
    auto summary = recording_settings::recording_summary(profile, in_use, sizes);
    return {summary.warning, std::move(summary.text)};
}

}  // namespace

// Gathers facts from the desk's hooks, the settings and the onboarding state, and leaves the
// judging to quick_status_rows. It changes nothing itself, and a fact that isn't known yet stays
// at its initial value. Some facts are set in two steps, a first value and then a better one, so
// the order of those assignments matters.
std::vector<app::StatusCheck> app::OnboardingDesk::quick_status_checks() const {
    auto& obs_facts = hooks_.obs_facts();
    auto& levels = hooks_.level_reports();
    auto& stream_watch = hooks_.stream_watch();
    app::QuickStatusFacts facts;
    facts.connected = context_.obs_control().is_connected();
    // With no connection the other facts are not gathered, so values left from an earlier
    // connection can't reach the rows.
    if (!facts.connected) return app::quick_status_rows(facts);
    facts.permission_rows = permission_status();
    facts.separate_files = context_.settings().separate_files;
    if (context_.settings().last_recording_rate)
        facts.last_recording_rate = app::RecordingRateFact{context_.settings().last_recording_rate->bytes_per_hour,
                                                           context_.settings().last_recording_rate->files};
    // The canvas needs only the two base sizes, and both must be other than zero; the output sizes
    // may still be unknown.
    if (obs_facts.video_settings && obs_facts.video_settings->base_width && obs_facts.video_settings->base_height)
        facts.canvas = std::pair{static_cast<float>(obs_facts.video_settings->base_width),
                                 static_cast<float>(obs_facts.video_settings->base_height)};
    app::PluginFact plugin{.outdated = hooks_.obs_view().companion_outdated,
                           .installed_version = hooks_.readiness().installed_plugin_version,
                           .expected_version = hooks_.obs_readiness().carried_plugin_version(),
                           .reported = levels.companion_answered,
                           .seconds_since_levels = std::nullopt};
    // Stays empty until levels have arrived once, so "never heard" can be told from "heard 0
    // seconds ago". The duration is in fractional seconds: 1500 ms becomes 1.5.
    if (levels.last_levels_at)
        plugin.seconds_since_levels = std::chrono::duration<double>(context_.now() - *levels.last_levels_at).count();
    facts.plugin = plugin;
    facts.portrait_kbps = context_.settings().portrait_kbps;
    facts.destinations = show_destination_facts(hooks_.going_live(), context_.settings());
    if (const auto& last = stream_watch.last_stats)
        facts.stats = app::ObsStatsFact{last->cpu_usage,      last->active_fps,     last->render_skipped,
                                        last->render_total,   last->output_skipped, last->output_total,
                                        stream_watch.lowest_recent_fps};
    // The onboarding state may not exist yet, and this const method doesn't make it. The facts
    // kept there, such as the disks, the render test and the recording setup, are then left out.
    if (onboarding_) {
        const auto& kept = onboarding_->check_facts;
        if (kept.recording_setup)
            facts.recording_setup = app::RecordingSetupFact{kept.recording_setup->output_mode, kept.recording_setup->rec_encoder};
        facts.render_test.running = kept.render_probe_running;
        if (kept.render_probe_result)
            facts.render_test.result = std::pair{kept.render_probe_result->verdict, kept.render_probe_result->detail};
        if (const auto& machine = onboarding_->machine) {
            facts.disks = machine->disks;
            facts.renderer = machine->renderer;
            facts.tools_found = machine->tools_found;
        }
        // The running OBS's own answer, through the plugin, over what its configuration file says.
        if (kept.companion_config && kept.companion_config->renderer) facts.renderer = kept.companion_config->renderer;
        // Set on its own first, so that another scene collection is reported even with no scene
        // assignment known. When there is one, the whole struct is replaced below, which is why
        // other_collection is given again there.
        facts.scene_sync.other_collection = kept.other_collection;
        if (const auto& sync = kept.scene_assignment)
            facts.scene_sync = {kept.other_collection, true, sync->program.value_or(""), sync->preview.value_or(""),
                                sync->as_expected};
        if (kept.output_settings) facts.landscape_kbps = app::landscape_kbps(*kept.output_settings);
        if (kept.recording_setup)
            facts.recording_summary = recording_row_fact(*kept.recording_setup, obs_facts.video_settings, hooks_.obs_watch().started_with);
        if (kept.render_probe_result) facts.render_test.shown_by = kept.render_probe_result->shown_by;
    }
    // This replaces the whole struct, with an empty verdict and a count of 0, so it has to come
    // before the stream history fills in those two. After it, it would wipe them.
    if (const auto& video = obs_facts.video_settings)
        facts.stream_settings = {std::nullopt, video->output_width, video->output_height, video->fps_numerator,
                                 video->fps_denominator, 0};
    // The coming stream against the streams on file.
    if (const auto* health = hooks_.health_if_made()) {
        // One setup serves both calls, so the count of comparable streams and the verdict speak of
        // the same coming stream. The count is set even when there is no verdict line.
        const auto setup = hooks_.stream_setup();
        facts.stream_settings.comparable_count = stream_health::comparable_count(health->history, setup);
        if (auto line = stream_health::verdict_lines(health->history, setup, health->load_now,
                                                     health->load_judge.comparison))
            facts.stream_settings.verdict = std::pair{line->stage, line->text};
    }
    return app::quick_status_rows(facts);
}

// Builds the rows anew from the current answers: camera and microphone only under the private_obs
// setting, then the local network in every case. quick_status_checks puts them among its facts.
std::vector<app::StatusCheck> app::OnboardingDesk::permission_status() const {
    std::vector<app::StatusCheck> rows;
    if (context_.settings().private_obs) {
        // The frame's permission step makes the onboarding state before anything draws these rows.
        const auto media = onboarding_ ? onboarding_->media_access.answers(context_.now()) : app::read_media_answers();
        rows.push_back(app::media_permission_row(app::AccessKind::Camera, media.camera));
        rows.push_back(app::media_permission_row(app::AccessKind::Microphone, media.microphone));
    }
    // Linux asks nobody for the local network: it is checked straight away.
    rows.push_back(app::local_network_row(app::local_network_state(true, onboarding_ && onboarding_->network_check,
                                                                   onboarding_ ? onboarding_->network_check_result
                                                                               : std::nullopt),
                                          ndi::runtime().has_value()));
    return rows;
}

// Does what one permission button asks for. permission_step calls it too for each entry of the
// "Allow all…" queue, so a queued ask runs the same steps and leaves the same "clicked" log line
// as a press. `kind` matters only to the camera and microphone buttons; the network ones ignore
// it.
void app::OnboardingDesk::permission_button(app::PermissionButton button, app::AccessKind kind) {
    using B = app::PermissionButton;
    const std::string word(app::access_kind_word(kind));
    switch (button) {
    case B::AskMedia: diagnostics::log(fmt::format("Permissions: Allow for {} clicked", word)); break;
    case B::OpenSettings: diagnostics::log(fmt::format("Permissions: Open Settings for {} clicked", word)); break;
    case B::AskNetwork: diagnostics::log("Permissions: Allow for the local network clicked"); break;
    case B::CheckNetwork: diagnostics::log("Permissions: Check again for the local network clicked"); break;
    }
    switch (button) {
    case B::AskMedia:  // nobody asks on Linux: the answer is read again at once
        onboarding_state().media_access.refresh_soon();
        break;
    case B::OpenSettings: context_.say(std::string(app::open_settings_help(kind))); break;
    // Differs from checking again only in noting first that the local network was asked for; the
    // check itself is the same.
    case B::AskNetwork:
        context_.note_local_network_asked();
        start_network_check();
        break;
    case B::CheckNetwork: start_network_check(); break;
    }
}

// Starts a check on its own thread and returns at once; permission_step picks up the answer in a
// later frame. Calling it while a check runs is allowed: the earlier one is asked to stop and the
// new one takes its place.
void app::OnboardingDesk::start_network_check() {
    auto& state = onboarding_state();
    // A new channel for each check, so that a late answer from an earlier one lands in its own old
    // channel and can't be taken for this check's.
    auto channel = std::make_shared<Channel<bool>>();
    // An earlier check's answer, if it still comes, has nobody to go to: it is stopped.
    auto& threads = state.network_check_threads;
    // Destroying a jthread joins it, so only checks that have ended are erased, which keeps this
    // call from waiting on the network. Those still running are asked to stop and stay in the list
    // until a later call finds them ended.
    std::erase_if(threads, [](const auto& check) { return check.ended->load(); });
    for (auto& check : threads) check.thread.request_stop();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    threads.push_back({ended, std::jthread([sender = Sender<bool>(channel), ended](std::stop_token stop) {
                           // The flag is set as the thread's last step. Set any earlier, the erase
                           // above could join a thread still at work and hold up the caller.
                           ndi::network_check(sender, stop);
                           ended->store(true);
                       })});
    state.network_check = channel;
    // The old answer is dropped, so the local network row follows the running check and not the
    // last result.
    state.network_check_result.reset();
}

// The permission work of one frame: refresh the machine facts, take in the network answer, move
// the "Allow all…" queue on by one, and open the Preflight window if there is something to ask. It
// polls and goes on, keeping its place in the onboarding state between calls. While OBS isn't
// connected nothing moves, and the queue keeps its entries.
void app::OnboardingDesk::permission_step() {
    if (!context_.obs_control().is_connected()) return;
    auto& state = onboarding_state();
    // The machine snapshot for Quick Status, read anew every 10 seconds, and at once for a new
    // recording folder.
    state.machine_watch.update(state.machine, context_.now(), {state.record_directory, context_.settings().ffmpeg_path});
    // OBS's output settings, once per connection: the landscape stream's bitrate.
    if (!state.check_facts.output_settings_asked) {
        // The asked flag is set only once there is a handle to ask through; without one the next
        // frame tries again.
        if (auto* handle = context_.obs_control().handle()) {
            state.check_facts.output_settings_asked = true;
            handle->refresh_output_settings();
        }
    }
    // 1. The network check, once per run (nobody here is asked to allow it first).
    if (!state.network_check && !state.network_check_result) start_network_check();
    else if (state.network_check) {
        // Until an answer comes the channel is kept and polled again next frame. The result is
        // stored whether it is true or false, and having one is what stops a new check from
        // starting each frame.
        if (auto answer = state.network_check->try_recv()) {
            state.network_check.reset();
            state.network_check_result = *answer;
        }
    }
    // 2. The queue of "Allow all…": one ask per frame, a camera or microphone ask waited for.
    bool awaiting = false;
    // With camera and microphone queued, the camera is asked first and the microphone stays queued
    // while the camera's status is still NotAsked. Any other status, a refusal included, lets the
    // queue go on in this same frame.
    if (state.permission_waiting_for) {
        awaiting = state.media_access.status(*state.permission_waiting_for, context_.now()) == app::AccessStatus::NotAsked;
        if (!awaiting) state.permission_waiting_for.reset();
    }
    if (!awaiting && !state.permission_queue.empty()) {
        // Copied out before the pop, since the front entry is gone after it.
        auto [button, kind] = state.permission_queue.front();
        state.permission_queue.pop_front();
        // Only camera and microphone asks are waited for; after a network or settings entry the
        // next one follows in the next frame.
        if (button == app::PermissionButton::AskMedia) state.permission_waiting_for = kind;
        permission_button(button, kind);
    }
    // 3. The Preflight window opens once by itself while something is still to be asked: once the
    // Start card and the Pre-show window are answered (the operator is choosing a show there), never
    // over a dialog.
    if (state.permissions_prompted || !main_windows_.windows().start_answered || main_windows_.windows().start_screen_open ||
        main_windows_.windows().preshow_open || app::ui::modal_dialog_up())
        return;
    std::optional<app::AccessStatus> camera, microphone;
    bool to_ask = false;
    if (context_.settings().private_obs) {
        const auto media = state.media_access.answers(context_.now());
        camera = media.camera;
        microphone = media.microphone;
        to_ask = to_ask || camera == app::AccessStatus::NotAsked || microphone == app::AccessStatus::NotAsked;
    }
    // With nothing to ask, the prompted flag stays unset, so this is looked at again in later
    // frames. Without private_obs neither status is read, and the window isn't opened from here.
    if (!to_ask) return;
    diagnostics::log(fmt::format("Permissions: Preflight opened to ask (camera {}, microphone {})",
                                 optional_status_text(camera), optional_status_text(microphone)));
    // Set along with the opening, so that closing the window without answering doesn't bring it
    // back in the next frame.
    state.permissions_prompted = true;
    state.preflight_tab = app::PreflightTab::QuickStatus;
    main_windows_.open_preflight();
}
