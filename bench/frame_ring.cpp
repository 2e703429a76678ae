// A frame through the ring (the plugin's write and the monitor's read) against a plain memcpy of
// the same bytes in and out. Goal: memcpy_ratio within 1.2.
#include "video_feeds/shm_ring.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Nanoseconds of one round of `round`, over `rounds` rounds.
template <class Round>
double ns_per_round(int rounds, Round round) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) round();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_FrameRingRoundTrip(benchmark::State& state) {
    auto width = static_cast<std::uint32_t>(state.range(0)), height = static_cast<std::uint32_t>(state.range(1));
    std::string path = (std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(::getpid()) + ".ring")).string();
    auto writer = shm_ring::RingWriter::create_at(path, width, height, 30, 1);
    if (!writer) {
        state.SkipWithError(writer.error().c_str());
        return;
    }
    auto reader = shm_ring::RingReader::open(path);
    if (!reader) {
        state.SkipWithError(reader.error().c_str());
        return;
    }
    std::size_t bytes = shm_ring::frame_bytes(width, height);
    std::vector<std::uint8_t> picture(bytes, 0x80), shared(bytes), out(bytes);
    shm_ring::Frame frame;
    frame.pixels.reserve(bytes);
    auto through_ring = [&] {
        writer->write_frame(picture.data(), width, picture.data() + std::size_t{width} * height, width, 1);
        reader->take_newest(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    };
    auto plain_copies = [&] {
        std::memcpy(shared.data(), picture.data(), bytes);
        benchmark::ClobberMemory();
        std::memcpy(out.data(), shared.data(), bytes);
        benchmark::DoNotOptimize(out.data());
    };
    through_ring(), plain_copies();  // pages touched before timing
    const int rounds = width > 1000 ? 200 : 2000;
    double memcpy_ns = ns_per_round(rounds, plain_copies);
    double ring_ns = ns_per_round(rounds, through_ring);
    for (auto _ : state) through_ring();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["memcpy_ratio"] = ring_ns / memcpy_ns;
}

BENCHMARK(BM_FrameRingRoundTrip)->Args({640, 360})->Args({1920, 1080});

}  // namespace
