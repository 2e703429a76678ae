#pragma once
// The figures the statistics samples give while streaming or recording: the guard that stops the
// separate (ISO) files when OBS falls behind, so the main recording goes on, and the render,
// encode and upload figures (0 to 100, 100 best).
#include <cstdint>
#include <deque>
#include <optional>

namespace app {

// Skipped-frame increases of the last three samples while separate files run.
struct IsoGuard {
    std::optional<std::uint32_t> skipped_total;  // render + output skipped at the previous sample
    std::deque<std::uint32_t> window;
};

// Takes one sample's skipped-frame counters; `guarding`: recording, with separate files running
// and not stopped yet. Answers the window's sum when the separate files are to stop: the last
// three increases add up to more than 5, or one of them is more than 3.
std::optional<std::uint32_t> iso_guard_sample(IsoGuard& guard, std::uint32_t render_skipped,
                                              std::uint32_t output_skipped, bool guarding);

// Render time as a percentage of the frame interval; none without a time or a frame rate.
std::optional<double> render_load(double render_ms, double fps);
// 100 up to a median load of 50 %, then 2 points less per point of load.
double render_figure(double median_load);
// 20 points less per percent of frames lost in the encoder.
double encode_figure(double encode_loss_percent);
// The smaller of 20 points less per percent of frames lost on the way out and the congestion
// (0..1) against 0.6; a congestion that is not a number leaves the loss alone.
double upload_figure(double output_loss_percent, double congestion);

}  // namespace app
