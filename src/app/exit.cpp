// The exit step: runs once after the main window has closed. Every outside call is best effort
// and each wait is bounded: about 8.5 seconds for OBS's clean-ups, up to 4 to ask a private OBS
// Korvane isn't connected to what it sends out, and up to 25 more for one that has to be made
// to quit.
#include "app/app.h"
#include "app/audio/audio_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/titles/title_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/update_checks.h"
#include "app/show/show_model.h"
#include "app/guests/guest_desk.h"

#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "obs/shots/save_hold.h"
#include "settings/settings_file.h"

using namespace std::chrono_literals;

void App::on_exit() {
    auto& obs = *services_.obs;

    // 0. Whether the show is left with unsaved work is told before the steps below change what
    // its record is made of (step 1 empties the saved guests its cast comes from): a show saved
    // as it is must not look unsaved, and be offered as an interrupted session, for that.
    const bool unsaved_work = !main_windows_desk().close_state().confirmed && has_unsaved_changes();

    // 1–2. The saved guests and seats go and the settings are written; the director pages'
    // browsers end.
    settings_.save_at_exit(*settings_file_);
    // A credential just typed reaches the keyring, unless the keyring keeps it waiting.
    if (!settings_file_->settle_credentials(std::chrono::steady_clock::now() + 2s))
        diagnostics::log("exit: the keyring didn't take the settings' credentials in time");
    if (guest_desk().room_life_made()) guest_desk().close_director_browsers();

    // 3. Live guests out of OBS, once however many places are filled.
    if (!guest_desk().guest_room().lineup.empty()) obs.release_live_guest_sources(1500ms);

    // 4. Guests taken off, when the operator chose to close or nothing is live.
    bool connected = obs.is_connected();
    const auto& view = obs_connection_desk().obs_view();
    bool live = !outputs_stopped_for_exit_ && (view.streaming || view.recording || view.portrait_live ||
                                               going_live_desk().going_live().keeps_obs_live());
    if (connected && (main_windows_desk().close_state().confirmed || !live)) {
        app::hang_up_guests_at_exit(guest_desk().room_api_ids(), guest_desk().guests_to_hang_up_at_exit(), 3000ms);
        std::vector<std::string> hidden = {"__korvane_director", "__korvane_waiting_director"};
        obs.remove_inputs_blocking(guest_desk().guest_inputs(), hidden, 2500ms);
        // An audio self-test still under way takes its tone out of OBS.
        const auto* onboarding = onboarding_desk().onboarding_if_made();
        if (onboarding && onboarding->self_test && onboarding->self_test->running()) {
            const std::string tone = onboarding->self_test->test_input;
            onboarding_desk().end_audio_self_test();
            obs.remove_inputs_blocking({}, {tone}, 1500ms);
        }
        std::vector<std::string> audio_files = audio_desk().sound_file_inputs();
        if (!audio_files.empty()) obs.stop_media_inputs_blocking(audio_files, 1500ms);
    }

    // 5. The private OBS quits unless something is still going out: an OBS left hidden with no
    // Korvane is of no use to anyone. A 9:16 stream counts: it is a live output as much as the
    // main stream is. Without a connection Korvane doesn't know what OBS does (it may record for
    // an earlier run), so OBS is asked first and never ended by force.
    if (settings_.private_obs && live) {
        diagnostics::log("exit: OBS keeps running: it is streaming or recording");
    } else if (settings_.private_obs && connected) {
        // OBS 29 lets its outputs go before obs-websocket stops answering, and a status request
        // in between crashes it: the poll asks nothing more of an OBS that is quitting.
        if (auto* handle = obs.handle()) {
            handle->outputs_poll_paused()->store(true);
            obs::let_go_of_saves_blocking(*handle, 1500ms);
        }
        diagnostics::log("exit: asking Korvane's OBS to quit");
        services_.private_obs->quit();
    } else if (settings_.private_obs) {
        diagnostics::log("exit: not connected: asking Korvane's OBS what it sends out before it quits");
        services_.private_obs->quit_unless_live();
    }

    // 6. The recovery snapshot: gone when nothing is left unsaved, else written once more. The
    // removal waits for a write under way on the writer's worker and drops the one waiting.
    if (!unsaved_work) services_.show_files->delete_recovery_snapshot();
    else services_.show_files->write_last_recovery_snapshot();

    // 7. The scroll pages of shots deleted in this run go: no show still open needs them.
    title_desk().sweep_scroll_pages();

    // 8. An update chosen with "Restart and update" goes in place now that everything is saved,
    // and the new program starts once this one has wound down.
    const auto* checks = onboarding_desk().update_checks_if_made();
    if (const auto* scheduled = checks ? std::get_if<app::self_install::Scheduled>(&checks->install) : nullptr) {
        if (auto program = self_update::apply_staged(scheduled->staged)) {
            diagnostics::log("exit: Korvane " + scheduled->staged.version + " is in place; starting it");
            self_update::ask_restart(*program);
        } else {
            diagnostics::log("exit: the update wasn't put in place: " + program.error());
        }
    }
}

// The window's X connection is gone, so nobody can see what OBS sends out or stop it: the stream
// and recording stop, then the exit step runs (and OBS, with nothing going out, quits).
void App::on_display_lost() {
    if (services_.obs->is_connected())
        if (auto* handle = services_.obs->handle()) handle->stop_outputs_blocking(20s);
    outputs_stopped_for_exit_ = true;
    on_exit();
}
