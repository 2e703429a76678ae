// A frame through the ring (the plugin's write and the monitor's read) against a plain memcpy of
// the same bytes in and out, turn about in one loop from the same picture, so both meet the same
// caches and machine load. The ring lies on tmpfs as in use (the runtime folder is one), not on a
// disk. Goal: memcpy_ratio within 1.2.
#include "own_home.h"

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

// A folder on tmpfs, as the runtime folder that holds the rings in use is.
std::filesystem::path tmpfs_folder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

void BM_FrameRingRoundTrip(benchmark::State& state) {
    auto width = static_cast<std::uint32_t>(state.range(0)), height = static_cast<std::uint32_t>(state.range(1));
    std::string path = (tmpfs_folder() / ("korvane-bench-" + std::to_string(::getpid()) + ".ring")).string();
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
    std::vector<std::uint8_t> picture(bytes, 0x80), shared(bytes);
    shm_ring::Frame frame;
    frame.pixels.resize(bytes);
    auto through_ring = [&] {
        writer->write_frame(picture.data(), width, picture.data() + std::size_t{width} * height, width, 1);
        reader->take_newest(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    };
    auto plain_copies = [&] {
        std::memcpy(shared.data(), picture.data(), bytes);
        benchmark::ClobberMemory();
        std::memcpy(frame.pixels.data(), shared.data(), bytes);  // into the frame the ring reads into
        benchmark::DoNotOptimize(frame.pixels.data());
    };
    through_ring(), plain_copies();  // pages touched before timing
    double ring_ns = 0, memcpy_ns = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        through_ring();
        const auto t1 = std::chrono::steady_clock::now();
        plain_copies();
        const auto t2 = std::chrono::steady_clock::now();
        ring_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
        memcpy_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["memcpy_ratio"] = ring_ns / memcpy_ns;
}

BENCHMARK(BM_FrameRingRoundTrip)->Args({640, 360})->Args({1920, 1080})->UseManualTime();

}  // namespace
