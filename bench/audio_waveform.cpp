// The Trim tab's waveform: a 60 s stereo file decoded by ffmpeg and folded into 1000 peaks as it
// streams. The counter "x_real_time" says how many times faster than playing it that is, by the
// wall clock: the decoding runs in ffmpeg's process, not in this thread.
#include "own_home.h"

#include "library/ffmpeg_jobs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path minute_of_sound() {
    static const std::filesystem::path file = [] {
        auto path = bench_support::own_home.path() / "minute.wav";
        const std::string command = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=60 "
                                    "-ac 2 '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        return path;
    }();
    return file;
}

}  // namespace

static void BM_WaveformOfAMinute(benchmark::State& state) {
    const auto file = minute_of_sound();
    std::chrono::duration<double> wall{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto wave = library::analyse_audio(file, std::nullopt, 1000);
        wall += std::chrono::steady_clock::now() - start;
        if (!wave) state.SkipWithError("no waveform");
        benchmark::DoNotOptimize(wave);
    }
    if (wall.count() > 0) state.counters["x_real_time"] = 60.0 * double(state.iterations()) / wall.count();
}
BENCHMARK(BM_WaveformOfAMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PeakFoldOfAMinute(benchmark::State& state) {
    for (auto _ : state) {
        library::PeakReducer reducer(1000);
        for (int i = 0; i < 60 * 48000 * 2; ++i) reducer.add(float(i % 200) / 200.0f);
        benchmark::DoNotOptimize(reducer.peaks());
    }
}
BENCHMARK(BM_PeakFoldOfAMinute)->Unit(benchmark::kMillisecond);
