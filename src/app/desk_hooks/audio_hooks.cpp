// The audio desk's hooks in the App: the mode and the guided tour that decide the mixer's
// layout, the guest room's sound list, the monitors' bus meters and the local speaker, OBS's
// monitoring devices, and the side requests a fader of the Audio Out tab raises.
#include "app/app.h"
#include "app/monitors/monitor_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/audio/audio_desk.h"
#include "app/guests/guest_desk.h"
#include "app/desk_hooks/desk_hooks.h"

#include "app/desk_hooks/file_loudness.h"
#include "app/audio/audio_panels.h"
#include "app/build/build_desk.h"
#include "app/build/side_requests.h"
#include "app/cues/cue_desk.h"
#include "app/monitors/bus_meters.h"
#include "app/monitors/monitor_feeds.h"
#include "app/show_files/show_file_desk.h"
#include "obs/obs_handle.h"

app::AudioDesk& App::audio_desk() { return *audio_desk_; }

namespace app {

// A friend of the App's: it reads the mode, the tour and OBS's facts as they are.
class AudioLink final : public AudioHooks {
public:
    explicit AudioLink(App& app) : app_(app) {}

    // Layer mode: Build, or a guided tour on its own screens.
    bool layer_mode() const override {
        return app_.mode_ == AppMode::Build ||
               (app_.onboarding_desk().tour().step.has_value() && !app_.show_file_desk().show_file().tour_current_screens);
    }
    SoundListGuests sound_list_guests() const override { return app_.guest_desk().sound_list_guests(); }
    bool rundown_sheet_running() const override { return app_.cue_hooks_->rundown_sheet_running(); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    void apply_obs_event(obs::UiEvent& event) override { app_.apply_obs_event(event); }
    const FileLoudness* file_loudness() const override { return app_.loudness_.get(); }
    bool live_audio_sources_open() const override { return app_.build().state().live_audio_sources_open; }
    void close_live_audio_sources() override { app_.build().close_live_audio_sources(); }
    void audio_out_surroundings(ui::AudioOutFacts& facts, MonitorRowFacts& monitor) override {
        std::tie(facts.program_title, facts.preview_title) = app_.monitor_desk().monitor_bus_labels();
        facts.buses = app_.monitor_desk().bus_meters();
        if (const auto* feeds = app_.monitor_desk().monitors_if_made()) {
            const auto& speaker = feeds->monitor_audio();
            facts.monitor_playing = speaker.is_playing(std::chrono::steady_clock::now());
            facts.monitor_error = speaker.last_error();
        }
        const auto& obs_facts = app_.obs_connection_desk().obs_facts();
        monitor.devices = obs_facts.monitoring_devices;
        monitor.chosen = app_.settings_.monitor_speaker_device;
        monitor.obs_answered = app_.services_.obs->is_connected() && obs_facts.monitoring_device_current.has_value();
        std::optional<std::string> reported;
        if (obs_facts.monitoring_device_current) reported = obs_facts.monitoring_device_current->name;
        monitor.status = monitor_output_status(monitor.chosen, monitor.devices, reported,
                                               obs_facts.monitor_output_applied_at, app_.now());
    }
    void ask_shot_volume(std::size_t row, std::size_t shot, float gain) override {
        app_.build().ask_shot_volume(RowShot{row, shot}, gain);
    }
    void monitor_list_opened() override {
        if (!app_.services_.obs->is_connected()) return;
        app_.obs_connection_desk().note_monitor_devices_asked(app_.now());
        if (auto* handle = app_.services_.obs->handle()) handle->set_monitoring_device(std::nullopt);
    }
    const std::vector<obs::ui_event::MonitoringDevice>& monitoring_devices() const override {
        return app_.obs_connection_desk().obs_facts().monitoring_devices;
    }
    void note_monitor_output_applied() override { app_.obs_connection_desk().note_monitor_output_applied(app_.now()); }

    // The desk works on OBS through the handle the App holds, or a stand-in where it has none.
    static std::unique_ptr<AudioDesk> make(App& app) {
        auto& services = app.services_;
        if (!services.audio_obs) {
            if (auto* handle = services.obs->handle())
                services.audio_obs = audio_obs_on_handle(*handle);
            else
                services.audio_obs = audio_obs_not_available();
        }
        return std::make_unique<AudioDesk>(app, app.show(), *app.staging_, *app.cues_, *services.audio_obs,
                                           std::make_unique<AudioLink>(app));
    }

private:
    App& app_;
};

std::unique_ptr<AudioDesk> make_audio_desk(App& app) { return AudioLink::make(app); }

}  // namespace app
