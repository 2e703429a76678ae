// The Stream Monitor and the Stream Health Report in the window: their models taken from the
// desk's live statistics and what OBS last reported, drawn while their flags are set.
#include "app/going_live/going_live_desk.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/onboarding_facts.h"
#include "app/desk_hooks/main_windows_port.h"

#include "app/desk_hooks/stream_health_state.h"
#include "app/going_live/stream_monitor.h"
#include "app/ui/widgets.h"
#include "stream_health/assessment.h"

#include <imgui.h>

// Builds a fresh model for each drawn frame and passes it to the content function, so neither
// window holds state of its own. Each function returns at once while its open flag in
// main_windows_ is off. The monitor's content reports a click, which opens the report through
// main_windows_, and a window's close box is passed on there too, after End. Both read the same
// health_state(). End is called whatever Begin returned, as ImGui requires.
void app::GoingLiveDesk::stream_monitor_window() {
    if (!main_windows_.windows().stream_monitor_open) return;
    auto& h = health_state();
    app::StreamMonitorModel model;
    model.figures = app::recent_figure(stream_watch_.stage_figures);
    model.rates = h.stats.window_rates();
    model.readings = h.stats.readings;
    model.render_ms = stream_watch_.last_render_ms;
    // Without OBS's video settings model.video stays empty, and the monitor then says "canvas
    // unknown" and budgets by the measured rate.
    if (const auto& video = hooks_->obs_facts().video_settings)
        model.video = app::VideoFacts{video->fps_numerator, video->fps_denominator, video->base_width, video->base_height};
    model.streaming = streaming_now();
    model.skipped_frames = stream_watch_.stream_skipped;
    model.total_frames = stream_watch_.stream_total;
    model.dip_summary = stream_health::dip_summary(h.history.sessions, stream_setup());
    ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_FirstUseEver);
    // Begin clears this when the close box is clicked; it is acted on only after End.
    bool open = true;
    const std::string title = "📡 Stream Monitor";
    app::ui::note_window(title);
    if (ImGui::Begin(title.c_str(), &open)) {
        if (app::stream_monitor_content(model)) main_windows_.open_stream_health_report();
    }
    ImGui::End();
    if (!open) main_windows_.close_stream_monitor();
    // Asks for another frame a second later, so the figures keep moving while no input arrives.
    hooks_->request_repaint_after(std::chrono::seconds(1));
}

void app::GoingLiveDesk::stream_health_report_window() {
    if (!main_windows_.windows().stream_health_report_open) return;
    auto& h = health_state();
    app::StreamHealthReportModel model;
    // Borrowed, not copied: the model lives for this one call and must not be kept longer than the
    // statistics.
    model.stats = &h.stats;
    // Can be null, so each use below tests it first.
    const auto* onboarding = hooks_->onboarding_if_made();
    if (const auto& video = hooks_->obs_facts().video_settings)
        model.video = app::VideoFacts{video->fps_numerator, video->fps_denominator, video->output_width, video->output_height};
    if (onboarding && onboarding->check_facts.output_settings)
        model.obs.output_mode = onboarding->check_facts.output_settings->mode;
    // The encoder known to the live health state comes first; the one from the onboarding check
    // only fills in when that is empty.
    model.obs.encoder = h.stream_encoder;
    if (!model.obs.encoder && onboarding && onboarding->check_facts.output_settings)
        model.obs.encoder = onboarding->check_facts.output_settings->stream_encoder;
    const auto setup = stream_setup();
    if (setup.video_kbps) model.obs.video_kbps = setup.video_kbps;
    if (setup.audio_kbps) model.obs.audio_kbps = setup.audio_kbps;
    ImGui::SetNextWindowSize(ImVec2(560, 0), ImGuiCond_FirstUseEver);
    bool open = true;
    const std::string title = "Stream Health Report";
    app::ui::note_window(title);
    if (ImGui::Begin(title.c_str(), &open)) app::stream_health_report_content(model);
    ImGui::End();
    if (!open) main_windows_.close_stream_health_report();
}
