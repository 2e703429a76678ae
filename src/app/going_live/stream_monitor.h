#pragma once
// The Stream Monitor and the Stream Health Report: what their windows show, from the live
// statistics and OBS's settings, and their drawing. The quality figure is the menu bar's own
// (`overall_figure`); nothing here weighs the stages a second way.
#include "app/desk_hooks/stage_figures.h"
#include "stream_health/stream_stats.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// OBS's video as these windows read it: the frame rate and a size (the canvas for the monitor,
// the output for the report).
struct VideoFacts {
    std::uint32_t fps_numerator = 0;
    std::uint32_t fps_denominator = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A figure that is not a finite number counts as not measured.
StageFigures measured_only(StageFigures figures);
// "held down by the upload", or "nothing is holding this back".
std::string holding_text(const StageFigures& figures, double overall);
// The colour band of a 0..100 figure, as 0xRRGGBB.
std::uint32_t figure_colour(double figure);
// "1,234,567".
std::string grouped_number(std::uint64_t value);

enum class Stage { Render = 0, Encoder = 1, Upload = 2 };
struct StageDip {
    double low = 0;
    double secs = 0;
    std::uint64_t frames_lost = 0;
};
// The stage's worst run of readings below 85 over the whole history; none without one.
std::optional<StageDip> worst_dip(const std::deque<stream_health::FigureReading>& readings, Stage stage);
// "about {} minutes": readings × 2 / 60, whole, at least 1.
std::uint64_t history_minutes(std::size_t readings);

struct StreamMonitorModel {
    StageFigures figures;
    stream_health::WindowRates rates;
    std::deque<stream_health::FigureReading> readings;
    std::optional<double> render_ms;
    std::optional<VideoFacts> video;
    bool streaming = false;
    std::uint64_t skipped_frames = 0;
    std::uint64_t total_frames = 0;
    std::optional<std::string> dip_summary;  // the comparison with earlier streams
};
std::string render_detail(const StreamMonitorModel& model);
std::string encoder_detail(const StreamMonitorModel& model);
std::string upload_detail(const StreamMonitorModel& model);
// The window's content; true when "Stream Health Report…" was clicked.
bool stream_monitor_content(const StreamMonitorModel& model);

// OBS's stream settings as the report reads them.
struct ObsStreamSettings {
    std::optional<std::string> output_mode;  // none until read
    std::optional<std::string> encoder;
    std::optional<std::uint32_t> video_kbps, audio_kbps;
};
struct StreamHealthReportModel {
    const stream_health::StreamStats* stats = nullptr;
    std::optional<VideoFacts> video;
    ObsStreamSettings obs;
};
std::string obs_settings_line(const StreamHealthReportModel& model);
void stream_health_report_content(const StreamHealthReportModel& model);

}  // namespace app
