// Until OBS has been connected once, the set-up screen stands in for the main window; it
// probes the OBS installation, installs the companion plugin and connects by itself once the
// set-up is complete.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/ui/setup_rows.h"

#include "app/texts.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "web_services/telemetry.h"

#include <fmt/format.h>
#include <imgui.h>

using namespace std::chrono_literals;

namespace {

bool is_this_computer(const std::string& host) { return host == "localhost" || host == "127.0.0.1" || host == "::1"; }

}  // namespace

bool app::ObsConnectionDesk::plugin_step_pending() {
    if (readiness_.plugin_dismissed) return false;
    return app::plugin_needs_installing(hooks_.plugin_row_facts());
}

// Whether the OBS Korvane talks to runs on this computer.
static bool obs_is_local(const settings::AppSettings& settings) {
    return settings.private_obs || is_this_computer(settings.obs_host.value_or("localhost"));
}

void app::ObsConnectionDesk::probe_obs() {
    auto& r = hooks_.obs_readiness();
    auto& ready = readiness_;
    auto t = ctx_.now();
    ready.probe_time = t;

    ready.obs_running = r.obs_running();
    hooks_.refresh_plugin_state();

    // The setting itself is compared: against the bare optional, an unset one (no path chosen)
    // never equals the probe's, and the search (a digest of the whole OBS program) ran every probe.
    const bool path_changed = !ready.probed_obs_path || *ready.probed_obs_path != ctx_.settings().obs_path;
    bool locate = !ready.probed || path_changed ||
                  (ready.located_app && !r.app_exists(*ready.located_app)) ||
                  (!ready.located_app && (!ready.location_time || t - *ready.location_time >= 3s));
    if (locate) {
        ready.location_time = t;
        std::optional<std::string> found = r.locate_obs_app(ctx_.settings().obs_path);
        if (found != ready.located_app) {
            ready.located_app = found;
            judge_obs_version();
        }
        ready.portable_mode = false;  // the private OBS keeps its files in its own folder, never beside itself
        ready.probed_obs_path = ctx_.settings().obs_path;
        ready.probed = true;
        hooks_.send_setup_milestone(ready.located_app ? telemetry::SetupMilestone::ObsFound
                                               : telemetry::SetupMilestone::ObsMissing);
    }

    if (!obs_is_local(ctx_.settings())) {
        ready.websocket = app::WebsocketState::NotLocal;
        return;
    }
    auto remember = [&](const app::WebsocketFacts& facts) {
        ready.websocket = app::WebsocketState::Ready;
        ready.remembered_port = facts.port;
        remember_obs_login(facts.port, facts.password);
        // Each start of OBS takes the first free port of its range, so it moves off a port taken
        // since. A connection starting OBS says which port it chose (ObsLogin); no port is tried
        // meanwhile, so none is held while OBS binds its own.
        if (ready.obs_running) ready.launch_port.reset();
        else if (!obs_.connecting) ready.launch_port = r.launch_port();
    };
    app::WebsocketFacts facts = r.read_websocket_config();
    switch (facts.reading) {
    case app::WebsocketReading::Ready: remember(facts); break;
    case app::WebsocketReading::Unreadable:
        // While OBS runs it may be rewriting them: the state only says so.
        ready.websocket = ready.obs_running ? app::WebsocketState::Busy : app::WebsocketState::Unreadable;
        ready.websocket_reason = facts.reason;
        break;
    case app::WebsocketReading::NotUsable: {
        ready.websocket = app::WebsocketState::Reason;
        ready.websocket_reason = facts.reason;
        // OBS rewrites its settings when it quits, so they are only changed while it is closed.
        bool install_here = setup_inputs().install_here;
        if (!obs_.connecting && !ready.obs_running && !ready.portable_mode && !ready.pending_profile_error &&
            !install_here) {
            auto prepared = r.prepare_profile();
            if (prepared) {
                remember(prepared->first);
                if (prepared->second) ctx_.say(app::texts::websocket_turned_on);
            } else {
                ready.pending_profile_error = prepared.error();
                diagnostics::log(fmt::format("couldn't prepare Korvane's OBS profile: {}", prepared.error()));
            }
        }
        break;
    }
    }
}

// The located OBS's version and whether it suits this computer. A version that can't be read
// is only "not found" when there is no OBS at all.
void app::ObsConnectionDesk::judge_obs_version() {
    const auto& app = readiness_.located_app;
    obs_.obs_version = app ? hooks_.obs_readiness().obs_app_version(*app) : std::nullopt;
    obs_.obs_compat = private_obs::version_compat(private_obs::this_platform_bounds(), std::nullopt, obs_.obs_version);
    if (app && !obs_.obs_version) obs_.obs_compat = private_obs::verdict::Fine{};
}

app::SetupInputs app::ObsConnectionDesk::setup_inputs() {
    const auto& ready = readiness_;
    app::SetupInputs in;
    in.install_here = hooks_.needs_private_obs();
    in.install_hint = !ready.obs_running && ready.probed && !ready.located_app && is_this_computer(obs_.obs_host_text);
    bool plugin_pending = plugin_step_pending();
    bool websocket_off = ready.obs_running && (ready.websocket == app::WebsocketState::Busy ||
                                               ready.websocket == app::WebsocketState::Reason);
    in.connect_held = plugin_pending || websocket_off || ready.portable_mode || in.install_hint;
    in.waits_for_obs_to_quit = ready.obs_running && ((plugin_pending && !ready.plugin_install_error) || websocket_off);
    return in;
}

bool app::ObsConnectionDesk::readiness_check() {
    bool connected = ctx_.obs_control().is_connected();
    bool gate = plugin_step_pending() || (!connected && !obs_.connected_once);
    if (!gate) return true;

    // 1–2. Korvane's OBS install, the companion plugin's status and, at most every 750 ms, the probe.
    hooks_.poll_obs_install();
    if (!readiness_.probe_time || ctx_.now() - *readiness_.probe_time >= 750ms) probe_obs();
    // 3. Looked at again in 750 ms, probed or not; while an attempt is under way, at the main
    // window's pace, so its spinner turns and its progress shows as it comes.
    hooks_.request_repaint_after(obs_.connecting ? 33ms : 750ms);

    app::SetupInputs in = setup_inputs();
    // 4. The plugin goes in by itself while OBS is not running; a held outcome stops retries.
    if (plugin_step_pending() && !readiness_.obs_running && !readiness_.plugin_install_error && !in.install_here) {
        hooks_.install_companion_plugin();
        readiness_.probe_time.reset();
        in = setup_inputs();
    }
    // 5. The first-run connect, once the set-up is complete.
    if ((readiness_.installed_by_setup || readiness_.finish_after_quit) && !in.install_here && !in.connect_held &&
        !obs_.connecting && !ctx_.obs_control().is_connected() && readiness_.probed && readiness_.located_app &&
        readiness_.websocket == app::WebsocketState::Ready) {
        diagnostics::log(readiness_.installed_by_setup ? app::texts::first_run_connect_installed
                                                       : app::texts::first_run_connect_after_quit);
        readiness_.installed_by_setup = false;
        connect_obs();
    }
    // 6. The set-up can only finish once OBS has quit.
    if (in.waits_for_obs_to_quit) readiness_.finish_after_quit = true;
    // 7. The set-up screen ends the frame.
    draw_setup_screen(in);
    return false;
}

// The top bar's connect control and the attempt's progress.
void app::ObsConnectionDesk::obs_connect_row() {
    bool busy = obs_.connecting || obs_.reconnecting();
    if (app::ui::button(app::texts::connect_to_obs, !busy)) connect_obs(true);
    hooks_.note_anchor("connect_obs");
    if (!busy) return;
    ImGui::SameLine();
    app::ui::spinner();
    ImGui::SameLine();
    if (obs_.reconnecting()) app::ui::text(fmt::format(app::texts::reconnecting, obs_.reconnect_attempt));
    else app::ui::text(app::texts::phases[std::clamp(obs_.phase, 0, 4)]);
}

void app::ObsConnectionDesk::obs_installed() {
    readiness_.obs_install_error.reset();
    readiness_.plugin_install_error.reset();
    readiness_.probed = false;
    readiness_.located_app.reset();
    readiness_.location_time.reset();
    readiness_.websocket = app::WebsocketState::NotProbed;
    readiness_.pending_profile_error.reset();
    readiness_.probe_time.reset();
}
