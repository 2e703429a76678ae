#pragma once
// Timings of single operations, summarised by median and 90th percentile: a few slow outliers on
// a busy machine move a mean far more than they move what an operator usually sees.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

class LatencySamples {
public:
    void add(std::chrono::nanoseconds took) { samples_.push_back(took); }
    void add(const std::vector<std::chrono::nanoseconds>& more) {
        samples_.insert(samples_.end(), more.begin(), more.end());
    }
    std::size_t size() const { return samples_.size(); }

    // The value below which `fraction` of the samples lie (nearest rank), in microseconds.
    double quantile_us(double fraction) const {
        if (samples_.empty()) return 0;
        auto sorted = samples_;
        std::sort(sorted.begin(), sorted.end());
        auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
        return std::chrono::duration<double, std::micro>(sorted[std::min(rank, sorted.size() - 1)]).count();
    }
    double median_us() const { return quantile_us(0.5); }
    double p90_us() const { return quantile_us(0.9); }

private:
    std::vector<std::chrono::nanoseconds> samples_;
};

inline double ratio(double over, double under) { return under > 0 ? over / under : 0; }

}  // namespace bench
