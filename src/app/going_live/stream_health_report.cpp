// The Stream Health Report's content: what fell behind since Korvane started, OBS's settings, and
// what to change before the next show.
#include "app/going_live/stream_monitor.h"

#include "app/going_live/limit_cause_row.h"
#include "app/ui/widgets.h"
#include "stream_health/assessment.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using stream_health::StreamVerdict;

// Names the three stages that can fall behind; for any other verdict the caller supplies the word.
const char* verdict_name(StreamVerdict verdict, const char* other) {
    switch (verdict) {
    case StreamVerdict::RenderBehind: return "GPU";
    case StreamVerdict::EncodeBehind: return "Encoder";
    case StreamVerdict::UploadBehind: return "Network";
    default: return other;
    }
}

// 0 is green, 1 amber, and 2 or more red.
std::uint32_t severity_colour(std::uint8_t severity) {
    if (severity == 1) return 0xe6a028;
    if (severity >= 2) return 0xdc3c3c;
    return 0x78c878;
}

// The negated comparison turns NaN into 0 along with zero and negative rates. The cap matters
// because converting a double beyond the 32-bit range is undefined.
std::uint32_t sent_kbps(const stream_health::WindowRates& rates) {
    if (!(rates.kbps > 0)) return 0;
    return static_cast<std::uint32_t>(std::min(rates.kbps, 4294967295.0));
}

// Uses the bitrate set in OBS when it is known, otherwise the rate actually sent, so the report
// still has a figure to work with. An unknown audio bitrate becomes 0.
stream_health::StreamSetup report_setup(const StreamHealthReportModel& model, std::uint32_t sent) {
    stream_health::StreamSetup setup;
    if (model.video) {
        if (model.video->fps_denominator != 0)
            setup.fps = static_cast<double>(model.video->fps_numerator) / model.video->fps_denominator;
        setup.width = model.video->width;
        setup.height = model.video->height;
    }
    setup.video_kbps = model.obs.video_kbps.value_or(sent);
    setup.audio_kbps = model.obs.audio_kbps.value_or(0);
    return setup;
}

}  // namespace

// Needs both the mode and the video bitrate for the full line. With only a non-empty mode it
// explains which rate stands in; otherwise it says nothing was read.
std::string obs_settings_line(const StreamHealthReportModel& model) {
    const auto sent = sent_kbps(model.stats->window_rates());
    const auto& obs = model.obs;
    if (obs.output_mode && obs.video_kbps) {
        const std::string size = model.video && model.video->width != 0
                                     ? fmt::format("{}x{}", model.video->width, model.video->height)
                                     : std::string("unknown size");
        // Taking the frame rate from the setup reuses its zero-denominator check. The format
        // rounds it, so 59.94 prints as 60.
        const auto setup = report_setup(model, sent);
        return fmt::format("OBS is set to {} mode, {} kbps video + {} kbps audio, {} at {:.0f} fps{}.", *obs.output_mode,
                           *obs.video_kbps, obs.audio_kbps.value_or(0), size, setup.fps,
                           obs.encoder ? ", " + *obs.encoder : std::string());
    }
    if (obs.output_mode && !obs.output_mode->empty())
        return fmt::format("OBS is in {} mode, where the stream bitrate lives in streamEncoder.json and obs-websocket "
                           "cannot read it. Figures below use the {} kbps this session actually sent.",
                           *obs.output_mode, sent);
    return "OBS settings not read yet.";
}

// model.stats must not be null, since it is dereferenced at once. Everything is drawn between
// pushing and popping the wrap position, so an early return added in between would leave ImGui's
// stack unbalanced.
void stream_health_report_content(const StreamHealthReportModel& model) {
    const auto& stats = *model.stats;
    const auto rates = stats.window_rates();
    const auto sent = sent_kbps(rates);
    ImGui::PushTextWrapPos(0.0f);
    ui::text(stream_health::headline(rates), std::nullopt, fonts::TextStyle::Heading);
    ImGui::Dummy(ImVec2(0, 4));
    // Congestion is held as a fraction and scaled here, so 0.42 prints as 42%; the other figures
    // are percentages already.
    ui::text(fmt::format("Session worst — {:.1f}% lost rendering, {:.1f}% lost encoding, {:.0f}% peak congestion, {:.0f}% "
                         "peak CPU.",
                         stats.worst_render_pct, stats.worst_encode_pct, stats.worst_congestion * 100.0, stats.peak_cpu));
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 4));
    ui::weak_text(obs_settings_line(model));
    ImGui::Dummy(ImVec2(0, 4));
    ui::text("What to change before the next show", std::nullopt, fonts::TextStyle::Heading);
    ImGui::Dummy(ImVec2(0, 4));
    std::optional<double> sustained;
    // Set only when OBS's own bitrate is known. Otherwise the setup already holds the sent rate,
    // and it would be compared with itself.
    if (model.obs.video_kbps && sent > 0) sustained = sent;
    for (const auto& line : stream_health::report_lines(report_setup(model, sent), stats, sustained)) {
        limit_cause_row(line.text, colors::rgb(severity_colour(line.severity)), line.stage);
        ImGui::Dummy(ImVec2(0, 4));
    }
    // With no episodes the separator and heading are left out too.
    if (!stats.episodes.empty()) {
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::Separator();
        ImGui::Dummy(ImVec2(0, 4));
        ui::text("When it happened", std::nullopt, fonts::TextStyle::Heading);
        for (const auto& episode : stats.episodes)
            ui::text(fmt::format("   {} — peaked at {:.1f}%", verdict_name(episode.verdict, "—"), episode.peak));
    }
    ImGui::PopTextWrapPos();
}

}  // namespace app
