// The diagnostics desk's neighbours in the App: what OBS, the staging, the sound, the monitors
// and the guests tell of themselves in the summary, the OBS program found, and the maker's
// service that sends a bug report, as DiagnosticsHooks asks for them.
#include "app/app.h"
#include "app/pictures/picture_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/audio/audio_desk.h"
#include "app/audio/midi_controls.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/diagnostics/diagnostics_summary.h"
#include "app/guests/guest_room_state.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"
#include "app/monitors/monitor_feeds.h"
#include "app/onboarding/onboarding.h"
#include "app/staging/staging_desk.h"
#include "app/guests/guest_desk.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {

// Gives the words the summary prints for a poll's state. The switch has no default, so a compiler
// can warn when a new state lacks a case; the return after it covers a value outside the
// enumeration.
std::string poll_state_name(PollState state) {
    switch (state) {
        case PollState::Off: return "NotConfigured";
        case PollState::Waiting: return "Connecting";
        case PollState::Fresh: return "Active";
        case PollState::Stale: return "Down";
    }
    return "NotConfigured";
}

// Holds a reference to the App, which must outlive it. Desks are looked up at each call and not
// stored, so making the hooks touches none of them, but a desk must exist by the time a hook that
// uses it is called.
class AppDiagnosticsHooks final : public DiagnosticsHooks {
public:
    explicit AppDiagnosticsHooks(App& app) : app_(app) {}
    void add_window_facts(DiagnosticsFacts& facts) const override { app_.add_diagnostics_facts(facts); }
    const ObsView& obs_view() const override { return app_.obs_connection_desk().obs_view(); }
    const Readiness& readiness() const override { return app_.obs_connection_desk().readiness(); }
    ObsReadiness& obs_readiness() override { return app_.obs_readiness(); }
    std::string obs_plugins_folder() const override { return app_.diagnostics_plugins_folder(); }
    std::optional<std::string> record_directory() override { return app_.onboarding_desk().onboarding().record_directory; }
    void send_bug_report(std::string source, const std::string& description, std::optional<std::string> contact_email,
                         std::optional<std::string> summary) override {
        app_.send_bug_report(std::move(source), description, std::move(contact_email), std::move(summary));
    }
    const std::optional<std::string>& bug_report_reply() const override { return app_.bug_report_reply(); }

private:
    App& app_;
};

}  // namespace

std::unique_ptr<DiagnosticsHooks> diagnostics_hooks(App& app) { return std::make_unique<AppDiagnosticsHooks>(app); }

}  // namespace app

app::DiagnosticsDesk& App::diagnostics_desk() { return *diagnostics_desk_; }

app::ObsReadiness& App::obs_readiness() { return *services_.readiness; }

std::string App::diagnostics_plugins_folder() const { return onboarding_desk().obs_plugins_folder_trimmed(); }

// Fills in part of the facts and leaves the rest as the caller set them. f.obs_connected is read
// further down and not set here, so the caller must set it first; left at its default of false,
// the plugin would read as not answering.
void App::add_diagnostics_facts(app::DiagnosticsFacts& f) {
    f.obs_version = obs_connection_desk().obs_view().obs_version;
    f.companion_expected = services_.readiness->carried_plugin_version();
    if (const auto& video = obs_connection_desk().obs_facts().video_settings)
        f.video = app::DiagnosticsFacts::Video{video->base_width,   video->base_height,   video->output_width,
                                               video->output_height, video->fps_numerator, video->fps_denominator};
    f.residual_shots = obs_connection_desk().connection_run().residual_shots;
    // With no monitors made, the error stays empty and playing stays false, so the summary reads
    // "monitor speaker idle".
    if (auto* monitors = monitor_desk().monitors_if_made()) {
        auto& audio = monitors->monitor_audio();
        f.monitor_error = audio.last_error();
        f.monitor_playing = audio.is_playing(app::MonitorFeeds::Clock::now());
    }
    if (const auto* midi = audio_desk_->midi_if_made()) f.midi_device = midi->port;
    f.takes = staging_->take_state.take_count;
    f.unsaved = has_unsaved_changes();
    f.recovered_at_launch = recovered_from_crash_;
    f.program_is_b = services_.staging_obs->program_is_b();
    // An earlier answer alone is not enough: OBS must be connected now and the plugin not reported
    // missing.
    f.plugin_answering = f.obs_connected && audio_desk_->level_reports().companion_answered &&
                         !obs_connection_desk().report_memory().plugin_missing;
    // Meters count as arriving while the last levels are under 3 seconds old: 2.9 seconds reads
    // "yes", 3.0 reads "no". The first test guards the dereference when no levels have come yet.
    f.plugin_meters = audio_desk_->level_reports().last_levels_at &&
                     now() - *audio_desk_->level_reports().last_levels_at < std::chrono::seconds(3);
    // A single refused request is enough, so the summary can say both that the plugin answers and
    // that requests are missing.
    f.plugin_requests_missing = obs_connection_desk().report_memory().plugin_missing ||
                                !obs_connection_desk().report_memory().plugin_refusals.empty();
    f.portrait_view_open = picture_desk().portrait_monitor_open();
    f.streaming = obs_connection_desk().obs_view().streaming;
    f.recording = obs_connection_desk().obs_view().recording;
    f.replay_buffer = going_live_desk().going_live().replay_buffer_running;
    const auto& take = staging_->take_state;
    f.transition_name = take.current_transition.value_or("");
    // Clamped before narrowing to 32 bits: 5000000000 ms becomes 4294967295, where a bare cast
    // would wrap to 705032704.
    f.transition_ms = static_cast<std::uint32_t>(std::min<std::uint64_t>(take.transition_duration_ms, UINT32_MAX));
    // The device is matched by id, not by the name that is printed, so another device of the same
    // name does not count as a match.
    if (const auto& device = obs_connection_desk().obs_facts().monitoring_device_current)
        f.monitoring_device = app::DiagnosticsFacts::MonitoringDevice{
            device->name, std::ranges::find(obs_connection_desk().obs_facts().monitoring_devices, device->id, &app::MonitoringDevice::id) !=
                              obs_connection_desk().obs_facts().monitoring_devices.end()};
    const auto& guests = guest_desk();
    f.guests_in_room = guests.guest_room().room_guest_ids.size();
    f.guests_waiting = guests.guest_room().waiting_guests.size();
    f.guests_kicked = guests.guest_room().kept_out.size();
    f.picture_pages_held_off = guests.guest_pages().parked.size();
    // Without guest lists both states keep their "NotConfigured" default. Only whether each API id
    // is set is passed on, not the id itself.
    if (guests.guest_lists()) {
        const auto status = app::guest_room_status(*guests.guest_lists(), now(), settings_.vdo_ninja_api_id.has_value(),
                                                   settings_.vdo_ninja_waiting_api_id.has_value());
        f.director_state = app::poll_state_name(status.room);
        f.waiting_room_state = app::poll_state_name(status.waiting);
    }
    // Until a room life exists, the window and seat counts stay 0 and the guest pass stays "not
    // asked".
    if (const auto* life = guests.room_life_made()) {
        f.room_windows = life->browsers.size();
        f.seats_held_elsewhere = life->pages_held_elsewhere.size();
        f.guest_pass = life->guest_pass;
    }
}
