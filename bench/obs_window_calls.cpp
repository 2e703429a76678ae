// The system calls of Korvane's idle window, by thread: Korvane itself in a real window under
// Xvfb connects to its own OBS and opens a 40x25 show from the Pre-show window, as an operator
// does; once OBS holds an input for every shot and the window has settled, `strace -f` watches
// Korvane's threads (not OBS's process) for BENCH_CALLS_SECONDS (20 s by default) and the counters
// give calls a second: the frame thread's (the main thread: the renderer's and the windowing
// library's are all it should make), the software renderer's worker threads', the background
// threads' together (the upkeep), and the total. Each
// thread's figure, its name and its commonest calls (the frame thread's all) go to the standard
// error.
//
// Left out: OBS's own process, and whatever strace's stops slow down (the counts are of calls,
// not of their time). Needs strace (apt-get install strace).
#include "own_home.h"
#include "keyring_session.h"
#include "thread_calls.h"
#include "window_show.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string show_name = "Forty rows";

std::size_t obs_inputs(road::Road& road) {
    try {
        return road.obs().call("GetInputList").value("inputs", nlohmann::json::array()).size();
    } catch (const std::exception&) {
        road.forget_obs();
        return 0;
    }
}

void BM_IdleWindowCalls(benchmark::State& state) {
    road::Road road;
    if (!bench_support::start_connected_with_show(road, show_name, 40, 25)) {
        state.SkipWithError("Korvane did not connect to its OBS");
        return;
    }
    std::this_thread::sleep_for(3s);
    const std::size_t inputs_before = obs_inputs(road);
    if (const auto refused = bench_support::open_show_as_operator(road, show_name); !refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    if (!test_support::eventually([&] { return obs_inputs(road) >= inputs_before + 1000; }, 600s)) {
        state.SkipWithError("OBS did not make the show's inputs within 10 minutes");
        return;
    }
    road.forget_obs();  // the bench's own client is not the operator's
    std::this_thread::sleep_for(10s);

    const pid_t korvane = *road.korvane_pid();
    const char* asked = std::getenv("BENCH_CALLS_SECONDS");
    const int seconds = asked ? std::max(1, std::atoi(asked)) : 20;
    const fs::path trace = road.home() / "idle-calls.trace";
    std::map<std::string, bench_support::ThreadCalls> threads;
    for (auto _ : state) threads = bench_support::trace_calls(korvane, seconds, trace);
    if (threads.empty()) {
        state.SkipWithError("strace saw no calls (is it installed, may it attach?)");
        return;
    }
    const auto sums = bench_support::report_by_thread(korvane, threads, seconds);
    state.counters["frame_calls_per_s"] = sums.frame;
    state.counters["renderer_threads_calls_per_s"] = sums.renderer;
    state.counters["background_calls_per_s"] = sums.background;
    state.counters["total_calls_per_s"] = sums.frame + sums.renderer + sums.background;
}
BENCHMARK(BM_IdleWindowCalls)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }
