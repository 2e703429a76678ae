// The going-live desk's hooks in the App: OBS's connection and facts as the window keeps them,
// the run's key store and private OBS, the tour, onboarding's facts, the textures and the status
// bar's MIDI reading.
#include "app/app.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/going_live/going_live_desk.h"

#include "app/audio/midi_controls.h"
#include "app/build/build_desk.h"
#include "app/cues/cue_desk.h"
#include "app/desk_hooks/transport_keys.h"
#include "app/keyring_jobs.h"
#include "app/titles/title_desk.h"
#include "ui/texture_host.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/onboarding_desk.h"

// The pointer is dereferenced unchecked, so the desk must be in place before the first call.
app::GoingLiveDesk& App::going_live_desk() { return *going_live_desk_; }
const app::GoingLiveDesk& App::going_live_desk() const { return *going_live_desk_; }

// Made on first use and kept by the App, so later callers share the same jobs. Code that only
// wants to look should go through keyring_pending or keyring_if_made, which don't create it.
app::KeyringJobs& App::keyring() {
    if (!keyring_) keyring_ = std::make_shared<app::KeyringJobs>();
    return *keyring_;
}

// With no keyring jobs made yet nothing can be waiting, so this answers false without making them.
bool App::keyring_pending() const { return keyring_ && keyring_->pending(); }

namespace app {

// A friend of the App's: it answers from the App's state as it is.
class GoingLiveLink final : public GoingLiveHooks {
public:
    // Keeps a reference, not a copy: each answer is the App's state at the moment of the call, and
    // the link must not be used once the App is gone.
    explicit GoingLiveLink(App& app) : app_(app) {}

    const ObsView& obs_view() const override { return app_.obs_connection_desk().obs_view(); }
    void outputs_ended() override { app_.obs_connection_desk().take_outputs_ended(); }
    const ObsFacts& obs_facts() const override { return app_.obs_connection_desk().obs_facts(); }
    void take_polled_outputs(std::vector<obs::ui_event::VideoOutput> outputs) override {
        app_.obs_connection_desk().take_polled_outputs(std::move(outputs));
    }
    destinations::KeyStore* key_store() override { return app_.services_.stream_keys; }
    // True only when this run has a private OBS and it has no running process id. A run without
    // one answers false, so false doesn't mean that a private OBS is running.
    bool private_obs_ended() const override {
        return app_.services_.private_obs && !app_.services_.private_obs->running_pid();
    }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }
    void note_anchor_clipped(const std::string& name, AnchorRect rect) override { app_.tour_marks().note_anchor_clipped(name, rect); }
    // The counter is named by a pointer to member, so the same onboarding call serves this count
    // and the one for ended tests.
    void count_site_selected() override { app_.onboarding_desk().raise_tour_count(&TourTally::sites_selected); }
    void count_test_ended() override { app_.onboarding_desk().raise_tour_count(&TourTally::tests_ended); }
    const Onboarding* onboarding_if_made() const override { return app_.onboarding_desk().onboarding_if_made(); }
    void take_busy_app_sample(platform::BusyAppSample sample) override {
        app_.onboarding_desk().take_busy_app_sample(std::move(sample));
    }
    KeyringJobs& keyring() override { return app_.keyring(); }
    // Null until keyring() has been called once; the caller must check. Asking here doesn't create
    // the jobs.
    KeyringJobs* keyring_if_made() override { return app_.keyring_.get(); }
    TextureHost& texture_host() override { return app_.texture_host(); }
    // Reads the pointer itself rather than going through texture_host(), so it may be null.
    TextureHost* texture_host_if_made() override { return app_.texture_host_.get(); }
    // None stands for two cases: no MIDI controls made yet, or controls made that have no port.
    std::optional<std::string> midi_port() const override {
        const auto* midi = app_.audio_desk().midi_if_made();
        return midi ? midi->port : std::nullopt;
    }
    void open_live_audio_sources() override { app_.build().open_live_audio_sources(); }
    // Put together anew on each call, with app_.now() read at that moment, so ask again rather
    // than keep one across frames. staging_obs is dereferenced unchecked and must be set by then.
    Transport transport() override {
        return Transport{app_.show(), app_.staging(), app_.cues(), app_.title_desk(), *app_.services_.staging_obs,
                         app_.now()};
    }

private:
    App& app_;
};

std::unique_ptr<GoingLiveHooks> going_live_hooks(App& app) { return std::make_unique<GoingLiveLink>(app); }

}  // namespace app
