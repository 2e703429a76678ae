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
#include "window_show.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

std::string thread_name(pid_t pid, const std::string& tid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + tid + "/comm");
    std::string name;
    std::getline(in, name);
    return name.empty() ? "(ended or a child)" : name;
}

struct ThreadCalls {
    std::size_t calls = 0;
    std::map<std::string, std::size_t> by_call;
};

// strace -f -o lines: "TID call(…) = …", a call that blocks as "TID call(… <unfinished ...>" and
// then "TID <... call resumed>…", counted once; signals and exits are no calls.
std::map<std::string, ThreadCalls> count_by_thread(const fs::path& trace) {
    std::map<std::string, ThreadCalls> threads;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tid, rest;
        words >> tid >> std::ws;
        std::getline(words, rest);
        if (tid.empty() || rest.starts_with("<...") || rest.starts_with("---") || rest.starts_with("+++")) continue;
        const auto open = rest.find('(');
        if (open == std::string::npos || open == 0) continue;
        auto& thread = threads[tid];
        ++thread.calls;
        ++thread.by_call[rest.substr(0, open)];
    }
    return threads;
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
    std::map<std::string, ThreadCalls> threads;
    for (auto _ : state) {
        const std::string pid_text = std::to_string(korvane);
        const pid_t strace = ::fork();
        if (strace == 0) {
            ::execlp("strace", "strace", "-f", "-qq", "-s", "0", "-o", trace.c_str(), "-p", pid_text.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        ::kill(strace, SIGINT);
        int status = 0;
        ::waitpid(strace, &status, 0);
        threads = count_by_thread(trace);
    }
    if (threads.empty()) {
        state.SkipWithError("strace saw no calls (is it installed, may it attach?)");
        return;
    }
    double frame = 0, renderer = 0, background = 0;
    std::vector<std::pair<double, std::string>> lines;
    for (const auto& [tid, thread] : threads) {
        const double per_second = static_cast<double>(thread.calls) / seconds;
        const bool is_frame = tid == std::to_string(korvane);
        const std::string name = is_frame ? "frame" : thread_name(korvane, tid);
        // The software renderer's own workers (Mesa's llvmpipe under Xvfb) count with the renderer.
        (is_frame ? frame : name.starts_with("llvmpipe") ? renderer : background) += per_second;
        std::vector<std::pair<std::size_t, std::string>> commonest;
        for (const auto& [call, count] : thread.by_call) commonest.emplace_back(count, call);
        std::sort(commonest.rbegin(), commonest.rend());
        std::string text = tid + " " + name + ":";
        // The frame thread's calls all: any beside the renderer's and the windowing library's stand out.
        const std::size_t shown = is_frame ? commonest.size() : std::min<std::size_t>(commonest.size(), 6);
        for (std::size_t i = 0; i < shown; ++i)
            text += " " + commonest[i].second + " " + std::to_string(commonest[i].first);
        lines.emplace_back(per_second, text);
    }
    std::sort(lines.rbegin(), lines.rend());
    std::fprintf(stderr, "calls/s by thread over %d s (Korvane %d; OBS not counted):\n", seconds, korvane);
    for (const auto& [per_second, text] : lines) std::fprintf(stderr, "%8.1f  %s\n", per_second, text.c_str());
    state.counters["frame_calls_per_s"] = frame;
    state.counters["renderer_threads_calls_per_s"] = renderer;
    state.counters["background_calls_per_s"] = background;
    state.counters["total_calls_per_s"] = frame + renderer + background;
}
BENCHMARK(BM_IdleWindowCalls)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }
