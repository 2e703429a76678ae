#pragma once
// Integrated loudness of multichannel audio after ITU-R BS.1770: K-weighting per channel,
// 100 ms energy blocks, 400 ms gating blocks with 75 % overlap, an absolute gate at -70 LUFS
// and a relative gate 10 LU below; plus the spread of the ungated 400 ms levels. Pure
// computation: its owner locks it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace loudness {

// One channel's samples for `push`: null samples count as silence.
struct ChannelSlice {
    const float* samples = nullptr;
    std::size_t length = 0;
};

class Loudness {
public:
    // A rate below 8000 Hz (0 when OBS's rate is unknown) counts as 8000 Hz.
    Loudness(std::uint32_t sample_rate, std::size_t channels);

    // Feeds one stretch of audio; shorter slices are padded with zeros up to the longest.
    void push(std::span<const ChannelSlice> channels);
    // (integrated loudness in LUFS, gated duration in seconds), or none when nothing passes the gates.
    std::optional<std::pair<double, double>> result() const;
    // (10th percentile, 95th percentile) of the ungated 400 ms levels, or none under 400 ms.
    std::optional<std::pair<double, double>> spread() const;

    std::size_t block_len() const { return static_cast<std::size_t>(block_len_); }

private:
    struct Section {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x);
    };
    struct Filter {
        Section shelf;
        Section high_pass;
    };
    std::vector<double> gating_values() const;

    std::vector<Filter> filters_;
    std::vector<double> sums_;
    std::vector<double> blocks_;
    std::uint64_t block_len_;
    std::uint64_t count_ = 0;
};

}  // namespace loudness
