// The resident memory of Korvane's window and of its own OBS with a 1000-shot show fully made:
// Korvane itself in a real window under Xvfb connects to its OBS and opens the show from the
// Pre-show window, as an operator does; once OBS holds an input for every shot and Korvane's
// stills of them have come in (OBS's memory has stopped growing: within 2% over 30 s), the
// counters give both processes' VmRSS, beside the same figures with no show open, and what a shot
// adds to each. Then Korvane closes as the operator closes it (its OBS saves the collection and
// quits), the bench starts that OBS again plainly, with no Korvane driving it, and reads it once it
// has loaded every shot and settled the same way: "obs_over_plain" is Korvane's OBS over that
// (goal: at most 1.3).
//
// It runs itself inside a keyring session of its own (keyring_session.h).
#include "own_home.h"
#include "keyring_session.h"
#include "private_obs_turns.h"
#include "resident_memory.h"
#include "window_show.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::size_t rows = 40;
constexpr std::size_t shots_per_row = 25;
const std::string show_name = "Thousand shots";

std::string obs_refusal;  // why the last look at OBS's inputs failed

// OBS's count of inputs: call answers the reply's responseData, where the list is.
std::size_t obs_inputs(road::Road& road) {
    try {
        const auto listed = road.obs().call("GetInputList");
        return listed.value("inputs", nlohmann::json::array()).size();
    } catch (const std::exception& e) {
        obs_refusal = e.what();
        road.forget_obs();
        return 0;
    }
}

// Seconds until the process's memory has stayed within 2% over 30 s (read every 5 s), or none
// after 10 minutes.
std::optional<double> settled_mb(pid_t pid) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> readings;
    while (std::chrono::steady_clock::now() - start < 600s) {
        readings.push_back(bench::resident_mb(pid));
        if (readings.size() > 7) readings.erase(readings.begin());
        const auto [low, high] = std::minmax_element(readings.begin(), readings.end());
        if (readings.size() == 7 && *high <= *low * 1.02)
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::this_thread::sleep_for(5s);
    }
    return std::nullopt;
}

void BM_WindowWithShowMade(benchmark::State& state) {
    road::Road road;
    if (!bench_support::start_connected_with_show(road, show_name, rows, shots_per_row)) {
        state.SkipWithError("Korvane did not connect to its OBS");
        return;
    }
    const auto obs_pid = private_obs::running_pid();
    if (!obs_pid) {
        state.SkipWithError("Korvane's OBS is not running");
        return;
    }
    // The window and OBS before the show, once the first frames have settled.
    std::this_thread::sleep_for(5s);
    const double window_empty_mb = bench::resident_mb(*road.korvane_pid());
    const double obs_empty_mb = bench::resident_mb(*obs_pid);
    const std::size_t inputs_before = obs_inputs(road);
    // Without this count, fewer shots than the show's could pass for all of them.
    if (!obs_refusal.empty()) {
        state.SkipWithError(("OBS did not list its inputs before the show: " + obs_refusal).c_str());
        return;
    }

    if (const auto refused = bench_support::open_show_as_operator(road, show_name); !refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    const std::size_t shots = rows * shots_per_row;
    std::size_t inputs_after = 0;
    if (!test_support::eventually([&] { return (inputs_after = obs_inputs(road)) >= inputs_before + shots; }, 600s)) {
        const auto made = inputs_after - std::min(inputs_after, inputs_before);
        state.SkipWithError(("OBS made inputs for " + std::to_string(made) + " of the " + std::to_string(shots) +
                             " shots within 10 minutes" +
                             (inputs_after == 0 ? " (OBS: " + obs_refusal + ")" : std::string()))
                                .c_str());
        return;
    }
    // The window draws the made show and Korvane's stills of its inputs come in: they start once
    // its jobs are done.
    std::this_thread::sleep_for(10s);
    const auto settled_at = settled_mb(*obs_pid);
    if (!settled_at) return state.SkipWithError("OBS's memory did not settle within 10 minutes of the show's making");
    double window_mb = 0, obs_mb = 0;
    for (auto _ : state) {
        window_mb = bench::resident_mb(*road.korvane_pid());
        obs_mb = bench::resident_mb(*obs_pid);
    }
    state.counters["obs_settle_s"] = *settled_at;
    // The same collection loaded by OBS alone.
    road.forget_obs();
    if (!bench_support::close_korvane(road)) return state.SkipWithError("Korvane or its OBS did not quit");
    if (!bench_support::start_obs_with(road, shots, shots)) return state.SkipWithError("OBS alone did not load the show");
    const auto plain_pid = private_obs::running_pid();
    if (!plain_pid || !settled_mb(*plain_pid)) return state.SkipWithError("OBS alone did not settle");
    const double plain_mb = bench::resident_mb(*plain_pid);
    state.counters["plain_obs_rss_mb"] = plain_mb;
    state.counters["obs_over_plain"] = plain_mb > 0 ? obs_mb / plain_mb : 0;
    state.counters["obs_inputs_made"] = static_cast<double>(inputs_after - inputs_before);
    state.counters["window_rss_mb"] = window_mb;
    state.counters["window_rss_mb_no_show"] = window_empty_mb;
    state.counters["window_rss_mb_per_shot"] = (window_mb - window_empty_mb) / static_cast<double>(shots);
    state.counters["obs_rss_mb"] = obs_mb;
    state.counters["obs_rss_mb_no_show"] = obs_empty_mb;
    state.counters["obs_rss_mb_per_shot"] = (obs_mb - obs_empty_mb) / static_cast<double>(shots);
}
BENCHMARK(BM_WindowWithShowMade)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }
