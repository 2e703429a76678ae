// The show control column in the running App: its buttons go to OBS's handle and to Start
// Stream; the transport keys work on the slide shows the frame times.
#include "app/app.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/build/build_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/titles/title_desk.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/show/slide_shows_on_air.h"
#include "app/staging/staging_desk.h"
#include "app/ui/rundown_panel.h"
#include "app/ui/on_air_banner.h"
#include "app/ui/text_fit.h"
#include "app/main_windows/main_windows.h"
#include "app/onboarding/onboarding.h"
#include "app/ui/show_control_column.h"
#include "obs/obs_handle.h"

namespace {

// Holds references into the App and its going-live state, so an object is made for one draw and
// must not be kept beyond it. Streaming goes through the going-live desk; recording, replay and
// transition calls go through with_handle.
class AppColumnActions : public app::ShowColumnActions {
public:
    AppColumnActions(App& app, app::ObsControl& obs, app::GoingLive& live, std::function<app::Clock::time_point()> now)
        : app_(app), obs_(obs), live_(live), now_(std::move(now)) {}
    void start_stream() override { app_.going_live_desk().start_stream(); }
    void stop_stream() override { app_.going_live_desk().stop_stream(); }
    void start_recording() override { with_handle([](obs::ObsHandle& h) { h.start_recording(); }); }
    void stop_recording() override { with_handle([](obs::ObsHandle& h) { h.stop_recording(); }); }
    void start_replay_buffer() override {
        // draw_on_air_banner counts since_replay_started_secs from this moment, the press of the
        // button, and not from a reply by OBS.
        live_.replay_buffer_started = now_();
        with_handle([](obs::ObsHandle& h) { h.start_replay_buffer(); });
    }
    void stop_replay_buffer() override { with_handle([](obs::ObsHandle& h) { h.stop_replay_buffer(); }); }
    void save_replay() override { with_handle([](obs::ObsHandle& h) { h.save_replay(); }); }
    void set_transition(const std::string& name) override {
        with_handle([&](obs::ObsHandle& h) { h.set_transition(name); });
    }
    void set_transition_duration(std::uint64_t ms) override {
        with_handle([&](obs::ObsHandle& h) { h.set_transition_duration(ms); });
    }
    void note_anchor(const std::string& name) override { app_.tour_marks().note_anchor(name); }

private:
    // Asks for the handle on each press, because it can be null when there is no connection; a
    // status message then takes the place of the call. The call runs before this returns, so the
    // lambdas may capture their arguments by reference.
    template <class Call>
    void with_handle(Call call) {
        if (auto* handle = obs_.handle()) call(*handle);
        else app_.set_status("Not connected to OBS", true);
    }
    App& app_;
    app::ObsControl& obs_;
    app::GoingLive& live_;
    std::function<app::Clock::time_point()> now_;
};

}  // namespace

void App::draw_show_controls() {
    if (mode_ != app::AppMode::Show) return;
    // Built anew for each draw from the App's current state, with the clock read once for the
    // whole transport.
    app::Transport transport{*show_, *staging_, *cues_, title_desk().slide_timers(), *services_.staging_obs, now()};
    auto& live = going_live_desk().going_live();
    app::ShowOutputs outputs;
    outputs.streaming = obs_connection_desk().obs_view().streaming;
    outputs.stream_starting = live.stream_requested_at.has_value();
    outputs.stream_waits_for_keys = live.stream_waits_for_keys.has_value();
    outputs.recording = obs_connection_desk().obs_view().recording;
    outputs.replay_buffer_active = live.replay_buffer_running;
    if (live.outputs_cut) outputs.outputs_cut = app::outputs_cut_banner(*live.outputs_cut);
    AppColumnActions actions(*this, *services_.obs, live, services_.now);
    app::show_control_column(transport, outputs, actions);
}

void App::rundown_rows_in_play() {
    // Made on the first draw and then kept, so the panel's state lasts from frame to frame.
    if (!rundown_panel_) rundown_panel_ = std::make_shared<app::RundownPanelState>();
    app::ui::RundownPanelInputs inputs;
    inputs.build_rules = app::build_rules(*cue_hooks_);
    inputs.build_proper = mode_ == app::AppMode::Build && !cue_hooks_->tour_screens();
    inputs.switch_to_build = [this] { build().set_build_mode(true); };
    inputs.sheet_items = [this] { rundown_sheet_desk().rundown_sheet_menu_items(); };
    app::ui::rundown_panel(*cues_, *rundown_panel_, inputs);
}

// The pointer is null until rundown_rows_in_play has run once, and the height function has to cope
// with that.
float App::rundown_panel_height() const { return app::rundown_panel_height(rundown_panel_.get()); }

// Gathers the facts from the going-live state, the OBS view and the staging, then leaves it to
// on_air_banner to turn them into a banner. Facts that depend on an event, such as the time since
// the last TAKE, are left at their default until it has happened.
bool App::draw_on_air_banner() {
    const auto& live = going_live_desk().going_live();
    app::BannerFacts facts;
    facts.streaming = obs_connection_desk().obs_view().streaming;
    facts.stream_reconnecting = live.stream_reconnecting;
    facts.stream_secs = live.stream_secs;
    facts.recording = obs_connection_desk().obs_view().recording;
    facts.recording_paused = live.record_paused;
    facts.recording_secs = live.record_secs;
    facts.replay_buffer_active = live.replay_buffer_running;
    // Fractions are dropped, so 2.9 seconds gives 2. The time passed in must not lie a second or
    // more after now(), as a negative count would wrap to a huge unsigned number.
    const auto seconds_since = [&](app::Clock::time_point then) {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now() - then).count());
    };
    if (const auto& taken = staging_->take_state.last_take_at) facts.since_take_secs = seconds_since(*taken);
    if (live.replay_buffer_started) facts.since_replay_started_secs = seconds_since(*live.replay_buffer_started);
    facts.replay_buffer_secs = live.replay_buffer_secs;
    // Silence is reported only while connected, so a time left over from a lost connection adds
    // nothing to the banner.
    if (services_.obs->is_connected() && obs_connection_desk().obs_view().not_answering_since)
        facts.obs_silent_secs =
            static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now() - *obs_connection_desk().obs_view().not_answering_since).count());
    if (live.outputs_cut)
        if (auto cut = app::outputs_cut_banner(*live.outputs_cut)) facts.outputs_cut = std::pair{cut->text, cut->hover};
    // An empty folder counts like an unknown one. The masking flag is on only while the setting
    // asks for it and the paths have not been revealed.
    if (const auto& folder = onboarding_desk().onboarding().record_directory; folder && !folder->empty())
        facts.record_folder = app::display_path(*folder, settings_.mask_private_info && !main_windows_desk().windows().paths_revealed,
                                                app::home_dir_text());
    return app::draw_on_air_banner(app::on_air_banner(facts));
}
