// The Connect card idle, as the operator first sees it: Korvane itself in a real window under
// Xvfb, in a fresh home, its set-up card standing before any connect (no OBS runs). Once it has
// stood 3 s, the frames it shows a second ("frames_per_s": its calls of glfwSwapBuffers, counted
// by a uprobe), then `strace -f` on Korvane's threads for BENCH_CALLS_SECONDS (10 s by default):
// the frame thread's calls a second and per frame (the renderer's and the windowing library's are
// all it should make), the files it looked at a second ("frame_file_calls_per_s": opens and stats;
// each by name goes to the standard error), the software renderer's workers' and the background
// threads'. Left out: OBS (not started), and whatever strace's stops slow down (the counts are of
// calls, not of their time). Run it from the build folder it was built in.
#include "own_home.h"
#include "keyring_session.h"
#include "library_calls.h"
#include "thread_calls.h"

#include "road/road_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

void BM_ConnectCardCalls(benchmark::State& state) {
    road::Road road;
    road.start();
    if (!road.window().wait_for(road::item("Connect to OBS"), 60s)) {
        state.SkipWithError("the set-up card drew no Connect to OBS");
        return;
    }
    std::this_thread::sleep_for(3s);
    const pid_t korvane = *road.korvane_pid();
    const char* asked = std::getenv("BENCH_CALLS_SECONDS");
    const int seconds = asked ? std::max(1, std::atoi(asked)) : 10;
    double frames_per_s = 0;
    std::map<std::string, bench_support::ThreadCalls> threads;
    for (auto _ : state) {
        const bench::LibraryCalls swaps(korvane, korvane, "libglfw", "glfwSwapBuffers");
        const auto before = swaps.count();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        frames_per_s = static_cast<double>(swaps.count() - before) / seconds;
        threads = bench_support::trace_calls(korvane, seconds, road.home() / "card-calls.trace");
    }
    if (threads.empty()) {
        state.SkipWithError("strace saw no calls (is it installed, may it attach?)");
        return;
    }
    const auto sums = bench_support::report_by_thread(korvane, threads, seconds);
    std::size_t file_calls = 0;
    if (auto frame = threads.find(std::to_string(korvane)); frame != threads.end())
        for (const auto& [file, count] : frame->second.opened) file_calls += count;
    state.counters["frames_per_s"] = frames_per_s;
    state.counters["frame_calls_per_s"] = sums.frame;
    state.counters["frame_calls_per_frame"] = frames_per_s > 0 ? sums.frame / frames_per_s : 0;
    state.counters["frame_file_calls_per_s"] = static_cast<double>(file_calls) / seconds;
    state.counters["renderer_threads_calls_per_s"] = sums.renderer;
    state.counters["background_calls_per_s"] = sums.background;
}
BENCHMARK(BM_ConnectCardCalls)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }
