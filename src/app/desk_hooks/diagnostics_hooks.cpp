// The diagnostics desk's neighbours in the App: what OBS, the staging, the sound, the monitors
// and the guests tell of themselves in the summary, the OBS program found, and where the maker's
// service is and which machine this is, as DiagnosticsHooks asks for them.
#include "app/app.h"
#include "app/pictures/picture_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/audio/audio_desk.h"
#include "app/audio/midi_controls.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/diagnostics/diagnostics_summary.h"
#include "app/desk_hooks/guest_room_state.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"
#include "app/monitors/monitor_feeds.h"
#include "app/onboarding/onboarding.h"
#include "app/staging/staging_desk.h"
#include "app/guests/guest_desk.h"
#include "web_services/telemetry.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {

// These names go into the summary as text and differ from the enumerators, Fresh being "Active"
// and Stale "Down". The last return covers a value outside the enum.
std::string poll_state_name(PollState state) {
    switch (state) {
        case PollState::Off: return "NotConfigured";
        case PollState::Waiting: return "Connecting";
        case PollState::Fresh: return "Active";
        case PollState::Stale: return "Down";
    }
    return "NotConfigured";
}

}  // namespace

// A friend of the App's: it reads OBS's reports, the staging, the sound, the monitors, the guests
// and the services as they are.
class DiagnosticsLink final : public DiagnosticsHooks {
public:
    explicit DiagnosticsLink(App& app) : app_(app) {}
    // Fills the facts from the App's desks as they stand now. It reads f.obs_connected but never
    // sets it, so the caller must fill that in first or plugin_answering comes out wrong. Where a
    // source is absent, its fields keep the values they came with.
    void add_window_facts(DiagnosticsFacts& f) const override {
        f.obs_version = app_.obs_connection_desk().obs_view().obs_version;
        f.companion_expected = app_.services_.readiness->carried_plugin_version();
        // Until OBS's video settings are known, f.video is left untouched, which keeps "unknown"
        // apart from a size of zero.
        if (const auto& video = app_.obs_connection_desk().obs_facts().video_settings)
            f.video = DiagnosticsFacts::Video{video->base_width,    video->base_height,   video->output_width,
                                              video->output_height, video->fps_numerator, video->fps_denominator};
        f.residual_shots = app_.obs_connection_desk().connection_run().residual_shots;
        // The pointer is null while there are no monitors; the error and playing fields are then
        // skipped.
        if (const auto* monitors = app_.monitor_desk().monitors_if_made()) {
            const auto& audio = monitors->monitor_audio();
            f.monitor_error = audio.last_error();
            f.monitor_playing = audio.is_playing(MonitorFeeds::Clock::now());
        }
        if (const auto* midi = app_.audio_desk_->midi_if_made()) f.midi_device = midi->port;
        f.takes = app_.staging_->take_state().take_count;
        f.unsaved = app_.has_unsaved_changes();
        f.recovered_at_launch = app_.diagnostics_desk_->recovered_from_crash();
        f.program_is_b = app_.services_.staging_obs->program_is_b();
        // Needs all three: OBS connected, an answer from the companion among the level reports,
        // and no note that the plugin is missing. An old answer alone therefore doesn't count once
        // the connection is gone.
        f.plugin_answering = f.obs_connected && app_.audio_desk_->level_reports().companion_answered &&
                             !app_.obs_connection_desk().report_memory().plugin_missing;
        // Meters count as live for less than 3 seconds after the last levels: 2.9 seconds ago is
        // true, exactly 3 is false. The time is tested for presence first, since none may have
        // come yet.
        f.plugin_meters = app_.audio_desk_->level_reports().last_levels_at &&
                         app_.now() - *app_.audio_desk_->level_reports().last_levels_at < std::chrono::seconds(3);
        // True when the plugin is missing altogether or has at least one refusal on record. With
        // refusals alone, plugin_answering can be true at the same time.
        f.plugin_requests_missing = app_.obs_connection_desk().report_memory().plugin_missing ||
                                    !app_.obs_connection_desk().report_memory().plugin_refusals.empty();
        f.portrait_view_open = app_.picture_desk().portrait_monitor_open();
        f.streaming = app_.obs_connection_desk().obs_view().streaming;
        f.recording = app_.obs_connection_desk().obs_view().recording;
        f.replay_buffer = app_.going_live_desk().going_live().replay_buffer_running;
        const auto& take = app_.staging_->take_state();
        f.transition_name = take.current_transition.value_or("");
        // Capped before narrowing from 64 to 32 bits: 5,000,000,000 ms becomes 4,294,967,295,
        // where a bare cast would wrap to 705,032,704.
        f.transition_ms = static_cast<std::uint32_t>(std::min<std::uint64_t>(take.transition_duration_ms, UINT32_MAX));
        // Pairs the current device's name with whether its id is still among the devices OBS
        // lists, so a chosen device that is gone can be told from a present one. With no current
        // device the field stays as it was.
        if (const auto& device = app_.obs_connection_desk().obs_facts().monitoring_device_current)
            f.monitoring_device = DiagnosticsFacts::MonitoringDevice{
                device->name, std::ranges::find(app_.obs_connection_desk().obs_facts().monitoring_devices, device->id,
                                                &MonitoringDevice::id) != app_.obs_connection_desk().obs_facts().monitoring_devices.end()};
        const auto& guests = app_.guest_desk();
        f.guests_in_room = guests.guest_room().room_guest_ids.size();
        f.guests_waiting = guests.guest_room().waiting_guests.size();
        f.guests_kicked = guests.guest_room().kept_out.size();
        f.picture_pages_held_off = guests.guest_pages().parked.size();
        // Without guest lists there is no status to work out, so both state names keep their
        // earlier values.
        if (guests.guest_lists()) {
            // Only whether each API id is set is passed on, not the id itself.
            const auto status = guest_room_status(*guests.guest_lists(), app_.now(), app_.settings_.vdo_ninja_api_id.has_value(),
                                                  app_.settings_.vdo_ninja_waiting_api_id.has_value());
            f.director_state = poll_state_name(status.room);
            f.waiting_room_state = poll_state_name(status.waiting);
        }
        // Null while the room's life hasn't been made; the window count, the seats held elsewhere
        // and the guest pass are then left alone.
        if (const auto* life = guests.room_life_made()) {
            f.room_windows = life->browsers.size();
            f.seats_held_elsewhere = life->pages_held_elsewhere.size();
            f.guest_pass = life->guest_pass;
        }
    }
    // This and readiness() return references to the App's own state, not snapshots, so what they
    // show can change after the call.
    const ObsView& obs_view() const override { return app_.obs_connection_desk().obs_view(); }
    const Readiness& readiness() const override { return app_.obs_connection_desk().readiness(); }
    // Not const, as it hands out the services' own object for the caller to change.
    ObsReadiness& obs_readiness() override { return *app_.services_.readiness; }
    std::string obs_plugins_folder() const override { return app_.onboarding_desk().obs_plugins_folder_trimmed(); }
    std::optional<std::string> record_directory() override { return app_.onboarding_desk().onboarding().record_directory; }
    std::string maker_service_origin() const override { return app_.services_.maker_service_origin; }
    std::optional<std::string> machine_id() const override {
        // The services' machine_id, when set, has the last word: if it answers none, telemetry
        // isn't asked instead. Telemetry is used only when that function is unset.
        return app_.services_.machine_id ? app_.services_.machine_id() : telemetry::machine_id();
    }

private:
    // Held by reference, so the link must not outlive the App.
    App& app_;
};

std::unique_ptr<DiagnosticsHooks> diagnostics_hooks(App& app) { return std::make_unique<DiagnosticsLink>(app); }

}  // namespace app

// Unchecked: valid only while diagnostics_desk_ is set. add_window_facts reads the same pointer.
app::DiagnosticsDesk& App::diagnostics_desk() { return *diagnostics_desk_; }
