/*
 * Turns audio into loudness figures in stages: push runs each channel through two filters and sums
 * the squares, and each full block becomes one energy in blocks_. result and spread work from
 * those stored energies through gating_values and change nothing, so they can be asked for at any
 * point between pushes. Filter state and a part-filled block carry over from one push to the next.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace loudness {
namespace {

// Needs an energy above 0, which both callers check; an energy of 1.0 gives -0.691.
double level_of(double energy) { return 10.0 * std::log10(energy) - 0.691; }

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

}  // namespace

double Loudness::Section::run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

Loudness::Loudness(std::uint32_t sample_rate, std::size_t channels) {
    double fs = static_cast<double>(std::max<std::uint32_t>(sample_rate, 8000));
    // 48000 Hz gives 4800 frames and the 8000 Hz floor gives 800, so a block is never empty.
    block_len_ = static_cast<std::uint64_t>(std::llround(fs / 10.0));

    // Stage 1: the high shelf of the pre-filter, designed for any sample rate.
    double k = std::tan(5284.078578647628 / fs);
    double q = 0.7071752369554196;
    double vh = 1.5848647011308556;
    double vb = 1.2587209302325617;
    double a0 = 1 + k / q + k * k;
    Section shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    // Stage 2: the RLB high-pass.
    k = std::tan(119.8061151453059 / fs);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Section high_pass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};

    filters_.assign(channels, Filter{shelf, high_pass});
    sums_.assign(channels, 0.0);
}

void Loudness::push(std::span<const ChannelSlice> channels) {
    std::size_t frames = 0;
    for (const auto& slice : channels)
        if (slice.samples) frames = std::max(frames, slice.length);
    for (std::size_t j = 0; j < frames; ++j) {
        // Runs over the filters, not the slices: a missing or short channel is fed zeros, so all
        // filters stay at the same frame. Samples of slices beyond the last filter aren't read.
        for (std::size_t k = 0; k < filters_.size(); ++k) {
            double x = 0;
            if (k < channels.size() && channels[k].samples && j < channels[k].length)
                x = static_cast<double>(channels[k].samples[j]);
            double z = filters_[k].high_pass.run(filters_[k].shelf.run(x));
            sums_[k] += z * z;
        }
        // At 48000 Hz in pushes of 1024 frames, the fifth push closes the first block after 704
        // frames and starts the next with 320.
        if (++count_ == block_len_) {
            double energy = 0;
            for (double& sum : sums_) {
                energy += sum / static_cast<double>(block_len_);
                sum = 0;
            }
            blocks_.push_back(energy);
            count_ = 0;
        }
    }
}

std::vector<double> Loudness::gating_values() const {
    std::vector<double> values;
    // Written as j + 3 because size() - 3 would wrap around with fewer than three blocks. Five
    // blocks give two values, three give none.
    for (std::size_t j = 0; j + 3 < blocks_.size(); ++j)
        values.push_back((blocks_[j] + blocks_[j + 1] + blocks_[j + 2] + blocks_[j + 3]) * 0.25);
    return values;
}

std::optional<std::pair<double, double>> Loudness::result() const {
    std::vector<double> kept;
    for (double g : gating_values())
        if (g > 0 && level_of(g) > -70.0) kept.push_back(g);
    if (kept.empty()) return std::nullopt;
    // The mean is taken over energies, not levels: values at -20 and -40 average to about -23, the
    // threshold is about -33, and the -40 is dropped.
    double threshold = level_of(mean(kept)) - 10.0;
    std::vector<double> gated;
    for (double g : kept)
        if (level_of(g) > threshold) gated.push_back(g);
    if (gated.empty()) return std::nullopt;
    // Neighbouring values start 100 ms apart, so each one counts as 0.1 s although it spans 400
    // ms.
    return std::pair{level_of(mean(gated)), static_cast<double>(gated.size()) * 0.1};
}

std::optional<std::pair<double, double>> Loudness::spread() const {
    std::vector<double> levels;
    for (double g : gating_values()) levels.push_back(g > 0 ? std::max(level_of(g), -100.0) : -100.0);
    if (levels.empty()) return std::nullopt;
    std::sort(levels.begin(), levels.end());
    double last = static_cast<double>(levels.size() - 1);
    // Takes the nearest rank without interpolating: of 21 values, 0.1 picks index 2 and 0.95 picks
    // index 19. A single value serves as both.
    auto at = [&](double fraction) { return levels[static_cast<std::size_t>(std::llround(fraction * last))]; };
    return std::pair{at(0.1), at(0.95)};
}

}  // namespace loudness
