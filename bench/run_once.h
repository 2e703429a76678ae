#pragma once
// The tests run every benchmark program once, to see that it works and leaves its home as it was;
// measuring is not their job. With KORVANE_BENCH_ONCE set, a benchmark registered through these
// (`->Apply(bench::iterations<60>)`) runs one iteration of one repetition instead of its measured
// length.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

inline bool run_once() { return std::getenv("KORVANE_BENCH_ONCE") != nullptr; }

// At least `Seconds` of measured time, or one iteration.
template <int Seconds>
void measured_for(benchmark::internal::Benchmark* bench) {
    if (run_once()) bench->Iterations(1);
    else bench->MinTime(Seconds);
}

// `Count` iterations, or `Least` (one, or as many as one result needs).
template <benchmark::IterationCount Count, benchmark::IterationCount Least = 1>
void iterations(benchmark::internal::Benchmark* bench) {
    bench->Iterations(run_once() ? Least : Count);
}

// `Count` repetitions, or one.
template <int Count>
void repetitions(benchmark::internal::Benchmark* bench) {
    bench->Repetitions(run_once() ? 1 : Count);
}

}  // namespace bench
