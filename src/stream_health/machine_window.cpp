/*
 * Reduces the recent load samples to one median CPU figure and weighs it against an expected load.
 * SampleWindow drops its oldest samples beyond the limit, and LoadJudge reads the window without
 * changing it. The judge's thresholds depend on its own previous verdict, so the same LoadJudge
 * has to be kept from one call to the next.
 */
#include "stream_health/machine_window.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>

namespace stream_health {

namespace {

constexpr std::size_t judged_from = 5;
constexpr float hot_margin = 15;
constexpr float still_hot_margin = 10;

}  // namespace

void SampleWindow::push(const MachineBaseline& sample) {
    samples.push_back(sample);
    while (samples.size() > kept_load_samples) samples.pop_front();
}

std::optional<MachineBaseline> SampleWindow::median() const {
    if (samples.empty()) return std::nullopt;
    std::vector<float> cpu;
    for (const auto& s : samples) cpu.push_back(s.cpu_pct);
    // strong_order gives even a NaN a fixed place; plain < would break the strict weak ordering
    // std::sort requires.
    std::sort(cpu.begin(), cpu.end(), [](float a, float b) { return std::strong_order(a, b) < 0; });
    auto m = samples.back();
    // With an even count this takes the upper middle: of 6 samples, the fourth smallest.
    m.cpu_pct = cpu[cpu.size() / 2];
    return m;
}

std::optional<float> SampleWindow::max_value() const {
    if (samples.empty()) return std::nullopt;
    float best = samples.front().cpu_pct;
    for (const auto& s : samples)
        if (std::strong_order(s.cpu_pct, best) > 0) best = s.cpu_pct;
    return best;
}

void SampleWindow::keep_median_peak(std::optional<float>& peak) const {
    if (samples.size() < judged_from) return;
    const auto m = median();
    if (!m) return;
    // A NaN peak is replaced explicitly, because no comparison with it would ever be true.
    if (!peak || std::isnan(*peak) || m->cpu_pct > *peak) peak = m->cpu_pct;
}

void LoadJudge::judge(const SampleWindow& window, std::optional<float> expected) {
    const auto m = window.median();
    if (window.samples.size() < judged_from || !m || !expected) {
        comparison = LoadComparison::NotCompared;
        running_hot = false;
        sustained.reset();
        samples_over = 0;
        return;
    }
    const float d = m->cpu_pct - *expected;
    // With 40 expected, hot starts at 55 and ends only below 50, so a median hovering near 55
    // doesn't flip the verdict.
    running_hot = d >= (running_hot ? still_hot_margin : hot_margin);
    comparison = running_hot ? LoadComparison::BusierNow
                 : d <= -hot_margin ? LoadComparison::BusierThen
                                    : LoadComparison::Similar;
    samples_over = static_cast<std::size_t>(std::count_if(window.samples.begin(), window.samples.end(), [&](auto& s) {
        return s.cpu_pct >= *expected + hot_margin;
    }));
    const bool was = sustained.value_or(false);
    // Five samples over the margin start it, four keep it going.
    sustained = samples_over >= (was ? 4u : 5u);
}

}  // namespace stream_health
