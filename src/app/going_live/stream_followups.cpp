// What Start Stream left behind, taken up as OBS reports: the stream up (site outputs on OBS's
// encoders, the portrait stream's delay counted from here), the portrait output up (the
// portrait sites join it), the stream ended (sends stopped, the key taken back out of OBS), and
// in the frame the portrait stream's start and the 8-second rule for a stream that never came up.
#include "app/going_live/going_live_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_facts.h"
#include "settings/app_settings.h"
#include "app/texts.h"

#include "obs/obs_handle.h"
#include "obs/ui_event.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace {

constexpr std::chrono::seconds stream_come_up_limit{8};
// A site output that isn't sending yet this soon after its start may still be connecting.
constexpr std::chrono::seconds site_output_grace{10};
constexpr std::chrono::seconds output_poll_every{2};

}  // namespace

void app::GoingLiveDesk::start_site_output(app::SiteOutput& output, const char* share) {
    std::string key = output.key ? std::exchange(*output.key, {}) : std::string();
    output.key.reset();
    output.started_at = now();
    if (auto* handle = context_.obs_control().handle()) handle->start_site_output(output.id, share, output.server, std::move(key));
}

void app::GoingLiveDesk::take_stream_key_back() {
    if (auto* handle = context_.obs_control().handle()) handle->restore_stream_service();
    context_.set_stream_key_in_obs(false);
}

// OBS had nowhere to send the stream: what waited for it to come up goes, and the operator is
// told what to set up (not, 8 s later, that the connection failed).
void app::GoingLiveDesk::refuse_stream_start() {
    if (live_.stream_active) return;
    live_.stream_requested_at.reset();
    live_.pending_portrait.reset();
    live_.portrait_start_at.reset();
    live_.site_outputs.clear();
    set_status(app::texts::nothing_to_stream_to, true);
}

void app::GoingLiveDesk::on_stream_state(bool active) {
    const bool was_active = std::exchange(live_.stream_active, active);
    if (active && !was_active) {
        outputs_started_again(true, false);
        live_.stream_requested_at.reset();
        stream_watch_.stream_samples = 0;
        stream_health_at_start();
        if (live_.pending_portrait) live_.portrait_start_at = now() + std::chrono::seconds(live_.pending_portrait->delay_s);
        for (auto& output : live_.site_outputs)
            if (!output.portrait && !output.started_at && !output.error) start_site_output(output, "obs");
    }
    if (!active && was_active) {
        stream_health_at_end();
        if (std::exchange(live_.stream_service_swapped, false)) take_stream_key_back();
        live_.pending_portrait.reset();
        live_.portrait_start_at.reset();
        stop_site_outputs();
        if (std::exchange(live_.portrait_streaming, false)) {
            if (auto* handle = context_.obs_control().handle()) handle->stop_portrait_output("portrait");
            live_.portrait_output.started.reset();
        }
    }
    // A key an earlier run left in OBS's stream service.
    if (!active && settings().stream_key_in_obs && !live_.stream_service_swapped) {
        take_stream_key_back();
        say("Took back a stream key an earlier session left in OBS.");
    }
}

bool app::GoingLiveDesk::take_going_live_event(obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    if (auto e = std::get_if<ui_event::StreamStatus>(&event)) {
        take_stream_counters(e->congestion, e->skipped_frames, e->total_frames, e->bytes);
        on_stream_state(e->active || e->reconnecting);
        return false;
    }
    // The poller is the one source of the replay buffer's state: OBS's events for it aren't
    // followed, so a buffer started in OBS counts too.
    if (auto e = std::get_if<ui_event::OutputsPolled>(&event)) {
        live_.replay_buffer_running = e->replay_buffer_active;
        live_.stream_secs = e->stream_secs;
        live_.record_secs = e->record_secs;
        live_.stream_reconnecting = e->stream_reconnecting;
        live_.record_paused = e->record_paused;
        hooks_->take_polled_outputs(e->outputs);
        // While a start waits, the poller's word counts too: a stream OBS says runs, or that moved
        // bytes, came up, even when OBS's own event about it went astray.
        if (live_.stream_requested_at && !live_.stream_active &&
            (e->stream_active || e->stream_reconnecting || e->stream_bytes > 0))
            on_stream_state(true);
        check_outputs_cut(e->stream_active || e->stream_reconnecting, e->record_active);
        // A recording started in OBS itself counts too: its separate files follow it.
        take_recording_state(e->record_active);
        return false;
    }
    if (auto e = std::get_if<ui_event::ReplayBufferStarted>(&event)) {
        live_.replay_buffer_secs = e->max_time_sec;
        return false;
    }
    if (auto e = std::get_if<ui_event::StreamService>(&event)) {
        live_.obs_stream_service = app::ObsStreamService{e->type, e->server, e->key && !e->key->reveal().empty()};
        if (e->start_refused) refuse_stream_start();
        else if (!e->key || e->key->reveal().empty()) ++live_.keys_taken_back;
        return false;
    }
    if (auto e = std::get_if<ui_event::PluginOutputStarted>(&event)) {
        if (e->id == "portrait") {
            if (e->error) {
                live_.portrait_streaming = false;
                live_.portrait_output.started.reset();
                // The portrait sites ride on the portrait output: without it they have nothing to send.
                std::erase_if(live_.site_outputs, [](const app::SiteOutput& output) { return output.portrait; });
            } else {
                for (auto& output : live_.site_outputs)
                    if (output.portrait && !output.started_at && !output.error) start_site_output(output, "portrait");
            }
            return false;  // the report texts say it
        }
        for (auto& output : live_.site_outputs) {
            if (output.id != e->id) continue;
            if (e->error) {
                output.error = e->error;
                output.state = app::SiteOutputState::Failed;
                set_status(fmt::format("{} didn't start: {}", app::site_output_label(output), *e->error), true);
            }
            return true;
        }
        if (live_.destination_test) {
            for (auto& stream : live_.destination_test->streams)
                if (stream.output == e->id) {
                    if (e->error) stream.error = e->error;
                    return true;
                }
        }
        return false;
    }
    if (auto e = std::get_if<ui_event::OutputStatus>(&event)) {
        if (e->name == "portrait") {
            live_.portrait_output.active = e->active;
            live_.portrait_output.bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(e->bytes, 0));
            live_.portrait_output.dropped_frames = static_cast<std::uint64_t>(std::max<std::int64_t>(e->dropped, 0));
            live_.portrait_output.total_frames = static_cast<std::uint64_t>(std::max<std::int64_t>(e->frames, 0));
            live_.portrait_output.message = e->last_error;
            return false;
        }
        for (auto& output : live_.site_outputs) {
            if (output.id != e->name) continue;
            app::OutputState state;
            state.running = e->active;
            state.reconnecting = e->reconnecting;
            state.bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(e->bytes, 0));
            state.dropped_frames = static_cast<std::uint64_t>(std::max<std::int64_t>(e->dropped, 0));
            state.total_frames = static_cast<std::uint64_t>(std::max<std::int64_t>(e->frames, 0));
            if (!e->known || (!e->active && !e->reconnecting && !e->last_error.empty())) state.failed = e->last_error;
            if (e->known) {
                const bool in_grace = !output.started_at || now() - *output.started_at < site_output_grace;
                app::SiteOutputReport report{e->active, e->reconnecting, state.bytes, e->last_error};
                if (auto news = app::site_output_news(output.state, in_grace, report, app::site_output_label(output)))
                    set_status(std::move(news->text), news->is_error);
            }
            output.status = std::move(state);
            return true;
        }
        if (live_.destination_test) {
            for (auto& stream : live_.destination_test->streams)
                if (stream.output == e->name) {
                    stream.total_frames = e->frames;
                    stream.dropped_frames = e->dropped;
                    stream.bytes = e->bytes;
                    stream.active = e->active;
                    stream.message = e->last_error;
                    return true;
                }
        }
        return false;
    }
    return false;
}

void app::GoingLiveDesk::going_live_upkeep() {
    if (!live_.show_destinations.empty()) {
        merge_destination_keys();  // once per run
        fill_stream_key_cache();   // when it is empty
    }
    const auto at = now();
    if (live_.portrait_start_at && at >= *live_.portrait_start_at && live_.stream_active) {
        live_.portrait_start_at.reset();
        if (auto pending = std::exchange(live_.pending_portrait, std::nullopt)) {
            if (auto* handle = context_.obs_control().handle())
                handle->start_portrait_stream(pending->server, pending->key, settings().portrait_kbps);
            live_.portrait_streaming = true;
            live_.portrait_output.started = at;
            live_.portrait_output.message.reset();
        }
    } else if (live_.portrait_start_at && live_.stream_active) {
        hooks_->request_repaint_after(std::chrono::duration_cast<std::chrono::milliseconds>(*live_.portrait_start_at - at));
    }
    output_status_polls();
    if (live_.stream_requested_at && !live_.stream_active) {
        if (at - *live_.stream_requested_at > stream_come_up_limit) {
            live_.stream_requested_at.reset();
            live_.pending_portrait.reset();
            live_.portrait_start_at.reset();
            live_.site_outputs.clear();
            if (std::exchange(live_.stream_service_swapped, false)) take_stream_key_back();
            set_status("Stream connection failed. Check OBS's stream settings.", true);
        } else {
            hooks_->request_repaint_after(std::chrono::seconds(1));
        }
    }
    if (live_.destination_test) destination_test_steps();
}

// The plugin is asked every 2 s how the portrait output and the started site outputs are doing;
// a site output that failed is not asked again.
void app::GoingLiveDesk::output_status_polls() {
    auto* handle = context_.obs_control().handle();
    const auto at = now();
    auto due = [at](std::optional<app::Clock::time_point>& last) {
        if (last && at - *last < output_poll_every) return false;
        last = at;
        return true;
    };
    if (live_.portrait_streaming && due(live_.portrait_status_at) && handle) handle->read_portrait_out_status("portrait");
    const bool any_started = std::any_of(live_.site_outputs.begin(), live_.site_outputs.end(),
                                         [](const app::SiteOutput& output) { return output.started_at.has_value(); });
    if (any_started && due(live_.outputs_status_at) && handle)
        for (const auto& output : live_.site_outputs)
            if (output.started_at && !output.error) handle->read_portrait_out_status(output.id);
    if (live_.portrait_streaming || any_started) hooks_->request_repaint_after(std::chrono::milliseconds(500));
}

void app::GoingLiveDesk::read_obs_stream_service_once() {
    auto* handle = context_.obs_control().handle();
    const bool connected = handle && context_.obs_control().is_connected();
    if (!connected) live_.obs_stream_service_asked = false;
    else if (!live_.obs_stream_service && !std::exchange(live_.obs_stream_service_asked, true)) handle->read_stream_service();
}

void app::GoingLiveDesk::note_replay_buffer_start() { live_.replay_buffer_started = now(); }
