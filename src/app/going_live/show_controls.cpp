// The show control column in Show mode: its buttons go to OBS's handle and to Start Stream; the
// transport keys work on the slide shows the frame times.
#include "app/going_live/going_live_desk.h"

#include "app/controllers.h"
#include "app/desk_hooks/transport_keys.h"
#include "app/desk_context.h"
#include "app/desk_hooks/outputs_cut.h"
#include "app/texts.h"
#include "app/app_state.h"
#include "app/ui/show_control_column.h"
#include "obs/obs_handle.h"

#include <functional>

namespace app {

namespace {

// Carries the column's presses to where they are handled: the stream's start and stop and the
// recording's start go through the desk, while the other output and transition calls go straight
// to OBS's handle. It holds references only, so it must not outlive the desk, the context or the
// live state.
class DeskColumnActions : public ShowColumnActions {
public:
    DeskColumnActions(GoingLiveDesk& desk, DeskContext& context, GoingLive& live)
        : desk_(desk), context_(context), live_(live) {}
    void start_stream() override { desk_.start_stream(); }
    void stop_stream() override { desk_.stop_stream(); }
    void start_recording() override { desk_.start_recording(); }
    void stop_recording() override { with_handle([](obs::ObsHandle& h) { h.stop_recording(); }); }
    void start_replay_buffer() override {
        // Counted from the press, not from OBS's answer; the banner's check for a save reads this
        // time.
        live_.replay_buffer_started = context_.now();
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
    void note_anchor(const std::string& name) override { context_.tour_marks().note_anchor(name); }

private:
    template <class Call>
    void with_handle(Call call) {
        // The handle is looked up anew for each press because it can be null; the press is then
        // dropped with a status message, not kept for later.
        if (auto* handle = context_.obs_control().handle()) call(*handle);
        else context_.set_status("Not connected to OBS", true);
    }
    GoingLiveDesk& desk_;
    DeskContext& context_;
    GoingLive& live_;
};

}  // namespace

void GoingLiveDesk::start_recording() {
    // Asked before the handle is looked up, so while outputs wait for the show that reason is
    // given even when there is no handle.
    if (hooks_->obs_view().outputs_wait()) {
        context_.set_status(texts::outputs_wait_for_show_status, true);
        return;
    }
    if (auto* handle = context_.obs_control().handle()) handle->start_recording();
    else context_.set_status("Not connected to OBS", true);
}

void GoingLiveDesk::draw_show_controls() {
    if (context_.mode() != AppMode::Show) return;
    Transport transport = hooks_->transport();
    ShowOutputs outputs;
    outputs.streaming = hooks_->obs_view().streaming;
    outputs.stream_starting = live_.stream_requested_at.has_value();
    outputs.stream_waits_for_keys = live_.stream_waits_for_keys.has_value();
    outputs.recording = hooks_->obs_view().recording;
    outputs.waits_for_show = hooks_->obs_view().outputs_wait();
    outputs.connecting = hooks_->obs_view().connecting;
    outputs.replay_buffer_active = live_.replay_buffer_running;
    if (live_.outputs_cut) outputs.outputs_cut = outputs_cut_banner(*live_.outputs_cut);
    // Lives on the stack for this one draw, so the column may call it during the call below but
    // must not keep it.
    DeskColumnActions actions(*this, context_, live_);
    show_control_column(transport, outputs, actions);
}

}  // namespace app
