// The Trim tab's waveform: a 60 s stereo file decoded by ffmpeg and folded into 1000 peaks as it
// streams. The counter "x_real_time" says how many times faster than playing it that is.
#include "library/ffmpeg_jobs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path minute_of_sound() {
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / "korvane-bench-minute.wav";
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
    for (auto _ : state) {
        auto wave = library::analyse_audio(file, std::nullopt, 1000);
        if (!wave) state.SkipWithError("no waveform");
        benchmark::DoNotOptimize(wave);
    }
    state.counters["x_real_time"] = benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WaveformOfAMinute)->Unit(benchmark::kMillisecond);

static void BM_PeakFoldOfAMinute(benchmark::State& state) {
    for (auto _ : state) {
        library::PeakReducer reducer(1000);
        for (int i = 0; i < 60 * 48000 * 2; ++i) reducer.add(float(i % 200) / 200.0f);
        benchmark::DoNotOptimize(reducer.peaks());
    }
}
BENCHMARK(BM_PeakFoldOfAMinute)->Unit(benchmark::kMillisecond);
