// One idle frame of a connected App, headless (no renderer): what every frame costs when nothing
// happens. Build mode draws the rows under the monitors; Show mode, as the operator has it, its
// side panel's Feeds tab (its strip offers Feeds, Guests and Audio outside a tour and the live
// stage), so there the show's size costs only what the frame does for every row and shot beside
// the drawing. Goals: a frame of Build mode and of Show mode with 40 rows of
// 25 shots under 1 ms (median), and no frame over 4 ms in a 10 s run. Each case reports the
// median (and x_empty_show, its ratio to the empty show's median in the same run; Show mode's
// cases also x_10x10, their ratio to Show mode's 10 rows of 10 shots) and the worst
// frame, how many frames took over 4 ms, and the vertices drawn (in Show mode, more than the same
// rows draw without shots: something of each shot is drawn); beside them the worst frame and the frames over 4 ms in this
// thread's processor time, which leave out the time the shared machine gave other programs, and
// the process's resident memory with the show drawn ("rss_mb"). Left out: the renderer, OBS's
// news and the process services (the window's own frame costs more by what they add).
#include "run_once.h"
#include "own_home.h"
#include "app/pictures/picture_desk.h"

#include "quiet_app.h"
#include "resident_memory.h"

#include "app/app.h"
#include "app/build/build_desk.h"
#include "ui/headless.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

enum class Mode { Show, Build };

struct FrameRig {
    bench_support::QuietApp quiet;
    App& app = *quiet.app;

    FrameRig(Mode mode, std::size_t rows, std::size_t shots_per_row) {
        if (rows > 0) app.show().set_layers(bench_support::picture_rows(rows, shots_per_row));
        // Build docks the rows under the monitors; Show keeps the side tab it opens with.
        if (mode == Mode::Build) app.build().set_build_mode(true);
    }

    // One frame; the vertices it drew.
    int frame() {
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        app.update();
        ImGui::Render();
        return ImGui::GetDrawData()->TotalVtxCount;
    }
};

// This thread's processor time so far.
double thread_cpu_ms() {
    timespec at{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
    return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
}

double over_4ms(const std::vector<double>& sorted_ms) {
    return static_cast<double>(sorted_ms.end() - std::upper_bound(sorted_ms.begin(), sorted_ms.end(), 4.0));
}

// The vertices a settled frame draws in this mode with the same rows holding no shots: what the
// shots add is then what their drawing adds (an empty show's own default rows and hints differ
// from a small show's, so they are no measure).
int shotless_rows_vertices(Mode mode, std::size_t rows) {
    FrameRig rig(mode, rows, 0);
    int vertices = 0;
    for (int i = 0; i < 10; ++i) vertices = rig.frame();
    return vertices;
}

// The empty show's median frame, measured first in the run: the baseline the others are set against.
double empty_show_median_ms = 0;
// Show mode's 10 rows of 10 shots, the baseline of the growth with rows ("x_10x10").
double show_10x10_median_ms = 0;
// The 100-shot show's frame as the window opens it (Show mode, rows of 25), the baseline of the
// growth with the show's size ("x_100_shots"; "x_100_shots_cpu" the same in this thread's processor time,
// steadier on a shared machine).
double size_100_shots_median_ms = 0, size_100_shots_median_cpu_ms = 0;

// `size_series`: one of the cases of the show's size alone, set against its 100 shots.
void idle_frames(benchmark::State& state, Mode mode, std::size_t rows, std::size_t shots_per_row,
                 bool size_series = false) {
    headless::create_context(1500, 900);
    const int shotless_vertices = shots_per_row > 0 && mode == Mode::Show ? shotless_rows_vertices(mode, rows) : 0;
    int vertices = 0;
    {
        FrameRig rig(mode, rows, shots_per_row);
        // The first frames lay out the windows and write the first recovery snapshot.
        for (int i = 0; i < 10; ++i) vertices = rig.frame();
        if (mode == Mode::Show && rig.app.picture_desk().side_tab() != app::SideTab::Feeds) {
            state.SkipWithError("Show mode's side panel shows another tab than Feeds");
            ImGui::DestroyContext();
            return;
        }
        std::vector<double> frames_ms, frames_cpu_ms;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu_start = thread_cpu_ms();
            vertices = rig.frame();
            frames_cpu_ms.push_back(thread_cpu_ms() - cpu_start);
            frames_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(frames_ms.begin(), frames_ms.end());
        std::sort(frames_cpu_ms.begin(), frames_cpu_ms.end());
        const double median = frames_ms[frames_ms.size() / 2];
        state.counters["median_ms"] = median;
        if (rows == 0) empty_show_median_ms = median;
        else if (empty_show_median_ms > 0) state.counters["x_empty_show"] = median / empty_show_median_ms;
        if (mode == Mode::Show && rows == 10 && shots_per_row == 10) show_10x10_median_ms = median;
        else if (mode == Mode::Show && !size_series && show_10x10_median_ms > 0) state.counters["x_10x10"] = median / show_10x10_median_ms;
        const double median_cpu = frames_cpu_ms[frames_cpu_ms.size() / 2];
        state.counters["median_cpu_ms"] = median_cpu;
        if (size_series && rows * shots_per_row == 100) {
            size_100_shots_median_ms = median;
            size_100_shots_median_cpu_ms = median_cpu;
        } else if (size_series && size_100_shots_median_ms > 0) {
            state.counters["x_100_shots"] = median / size_100_shots_median_ms;
            state.counters["x_100_shots_cpu"] = median_cpu / size_100_shots_median_cpu_ms;
        }
        state.counters["worst_ms"] = frames_ms.back();
        state.counters["over_4ms"] = over_4ms(frames_ms);
        // The frame's own work, without the time the shared machine gave other programs meanwhile.
        state.counters["worst_cpu_ms"] = frames_cpu_ms.back();
        state.counters["over_4ms_cpu"] = over_4ms(frames_cpu_ms);
        state.counters["vertices"] = vertices;
        // The window's memory with this show open and drawn (headless: no renderer's buffers).
        state.counters["rss_mb"] = bench::own_resident_mb();
    }
    ImGui::DestroyContext();
    // Show mode draws something of every shot even with the rows out of its side panel.
    if (shots_per_row > 0 && mode == Mode::Show && vertices <= shotless_vertices)
        state.SkipWithError(("the show's shots are not drawn: " + std::to_string(vertices) + " vertices against " +
                             std::to_string(shotless_vertices) + " for the same rows without shots").c_str());
}

// The median frame of a block of `frames` idle frames, in wall time and this thread's processor
// time, in a context and App of the block's own.
struct BlockMedians {
    double ms = 0, cpu_ms = 0;
};
BlockMedians frame_block(Mode mode, std::size_t rows, std::size_t shots_per_row, int frames) {
    headless::create_context(1500, 900);
    BlockMedians out;
    {
        FrameRig rig(mode, rows, shots_per_row);
        for (int i = 0; i < 10; ++i) rig.frame();
        std::vector<double> frames_ms, frames_cpu_ms;
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu_start = thread_cpu_ms();
            rig.frame();
            frames_cpu_ms.push_back(thread_cpu_ms() - cpu_start);
            frames_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(frames_ms.begin(), frames_ms.begin() + frames / 2, frames_ms.end());
        std::nth_element(frames_cpu_ms.begin(), frames_cpu_ms.begin() + frames / 2, frames_cpu_ms.end());
        out = {frames_ms[static_cast<std::size_t>(frames / 2)], frames_cpu_ms[static_cast<std::size_t>(frames / 2)]};
    }
    ImGui::DestroyContext();
    return out;
}

double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A show's rows of shots.
struct Rows {
    std::size_t rows, shots_per_row;
};

// A large show against a small one in one mode, the two timed turn about in blocks of frames (in
// the order small, large, large, small, ...), so that a burst of load on the shared machine lands
// on both alike; each round's ratio is of its two blocks' medians, and `ratio_name` (goal: at most
// 1.2) is the median round's, the same with "_cpu" in this thread's processor time;
// "frame_small_ms" and "frame_large_ms" are the blocks' medians averaged over the rounds.
// Left out, as above: the renderer, OBS's news and the process services.
void turn_about(benchmark::State& state, Mode mode, Rows small_show, Rows large_show, const std::string& ratio_name) {
    constexpr int rounds = 7, frames = 400;
    std::vector<double> ratios, cpu_ratios;
    double small_ms = 0, large_ms = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const bool small_first = round % 2 == 0;
            BlockMedians small, large;
            if (small_first) small = frame_block(mode, small_show.rows, small_show.shots_per_row, frames);
            large = frame_block(mode, large_show.rows, large_show.shots_per_row, frames);
            if (!small_first) small = frame_block(mode, small_show.rows, small_show.shots_per_row, frames);
            ratios.push_back(large.ms / small.ms);
            cpu_ratios.push_back(large.cpu_ms / small.cpu_ms);
            small_ms += small.ms / rounds;
            large_ms += large.ms / rounds;
        }
    }
    state.counters[ratio_name] = median_of(ratios);
    state.counters[ratio_name + "_cpu"] = median_of(cpu_ratios);
    state.counters["worst_round"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["frame_small_ms"] = small_ms;
    state.counters["frame_large_ms"] = large_ms;
}

// 200 rows of 50 shots against 10 rows of 10 ("x_10x10").
void turn_about(benchmark::State& state, Mode mode) { turn_about(state, mode, {10, 10}, {200, 50}, "x_10x10"); }

void BM_ShowModeFrameEmptyShow(benchmark::State& state) { idle_frames(state, Mode::Show, 0, 0); }
BENCHMARK(BM_ShowModeFrameEmptyShow)->Unit(benchmark::kMicrosecond);

// A small show, quick to run (the home test runs it).
void BM_BuildModeFrameSmallShow(benchmark::State& state) { idle_frames(state, Mode::Build, 2, 3); }
BENCHMARK(BM_BuildModeFrameSmallShow)->Unit(benchmark::kMicrosecond);

// The growth with the show's size, between the small show and the large one and past it.
void BM_BuildModeFrame10RowsOf10Shots(benchmark::State& state) { idle_frames(state, Mode::Build, 10, 10); }
BENCHMARK(BM_BuildModeFrame10RowsOf10Shots)->Unit(benchmark::kMicrosecond);

// 10 s each: the recovery snapshot's five-second upkeep and the menu bar's once-a-second check
// fall inside the run, so the worst frame shows them.
void BM_BuildModeFrame40RowsOf25Shots(benchmark::State& state) { idle_frames(state, Mode::Build, 40, 25); }
BENCHMARK(BM_BuildModeFrame40RowsOf25Shots)->Unit(benchmark::kMicrosecond)->Apply(bench::measured_for<10>);

void BM_BuildModeFrame100RowsOf50Shots(benchmark::State& state) { idle_frames(state, Mode::Build, 100, 50); }
BENCHMARK(BM_BuildModeFrame100RowsOf50Shots)->Unit(benchmark::kMicrosecond);

// Twice the rows again, as the turn-about bench has them: what grows from 100 rows to 200 is per row.
void BM_BuildModeFrame200RowsOf50Shots(benchmark::State& state) { idle_frames(state, Mode::Build, 200, 50); }
BENCHMARK(BM_BuildModeFrame200RowsOf50Shots)->Unit(benchmark::kMicrosecond);

void BM_ShowModeFrame10RowsOf10Shots(benchmark::State& state) { idle_frames(state, Mode::Show, 10, 10); }
BENCHMARK(BM_ShowModeFrame10RowsOf10Shots)->Unit(benchmark::kMicrosecond);

void BM_ShowModeFrame40RowsOf25Shots(benchmark::State& state) { idle_frames(state, Mode::Show, 40, 25); }
BENCHMARK(BM_ShowModeFrame40RowsOf25Shots)->Unit(benchmark::kMicrosecond)->Apply(bench::measured_for<10>);

void BM_ShowModeFrame100RowsOf50Shots(benchmark::State& state) { idle_frames(state, Mode::Show, 100, 50); }
BENCHMARK(BM_ShowModeFrame100RowsOf50Shots)->Unit(benchmark::kMicrosecond);

// Twice the rows at the same width: the work per row must not grow with the rows above it.
void BM_ShowModeFrame200RowsOf50Shots(benchmark::State& state) { idle_frames(state, Mode::Show, 200, 50); }
BENCHMARK(BM_ShowModeFrame200RowsOf50Shots)->Unit(benchmark::kMicrosecond);

void BM_ShowModeFrame200RowsOf50ShotsTurnAbout(benchmark::State& state) { turn_about(state, Mode::Show); }
BENCHMARK(BM_ShowModeFrame200RowsOf50ShotsTurnAbout)->Unit(benchmark::kMillisecond)->Iterations(1);

// Build mode's, where the rows are drawn.
void BM_BuildModeFrame200RowsOf50ShotsTurnAbout(benchmark::State& state) { turn_about(state, Mode::Build); }
BENCHMARK(BM_BuildModeFrame200RowsOf50ShotsTurnAbout)->Unit(benchmark::kMillisecond)->Iterations(1);

// The show's size alone, as the window opens a show (Show mode), rows of 25:
// 100, 1000 and 5000 shots, the last two against the first ("x_100_shots", goal: at most 1.2).
void BM_IdleFrame100Shots(benchmark::State& state) { idle_frames(state, Mode::Show, 4, 25, true); }
BENCHMARK(BM_IdleFrame100Shots)->Unit(benchmark::kMicrosecond)->Apply(bench::measured_for<3>);

void BM_IdleFrame1000Shots(benchmark::State& state) { idle_frames(state, Mode::Show, 40, 25, true); }
BENCHMARK(BM_IdleFrame1000Shots)->Unit(benchmark::kMicrosecond)->Apply(bench::measured_for<3>);

void BM_IdleFrame5000Shots(benchmark::State& state) { idle_frames(state, Mode::Show, 200, 25, true); }
BENCHMARK(BM_IdleFrame5000Shots)->Unit(benchmark::kMicrosecond)->Apply(bench::measured_for<3>);

// The same 5000 shots against 100 timed turn about ("x_100_shots"), as the 200x50 frame is: a
// shared machine that slows one case of the series above by half again spoils its ratio alone.
void BM_IdleFrame5000ShotsTurnAbout(benchmark::State& state) {
    turn_about(state, Mode::Show, {4, 25}, {200, 25}, "x_100_shots");
}
BENCHMARK(BM_IdleFrame5000ShotsTurnAbout)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
