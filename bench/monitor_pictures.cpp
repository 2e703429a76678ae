// The monitors' per-frame work: a 640 × 360 NV12 frame made into RGBA against a memcpy of the
// same RGBA bytes (goal: to_rgba_ratio within 15), and a poll of a ring with no new frame.
#include "own_home.h"

#include "video_feeds/ring_frame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The time `work` takes, in nanoseconds.
template <class Work>
double ns_of(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void BM_MonitorFrameToRgba(benchmark::State& state) {
    shm_ring::Frame frame{640, 360, 0, 1, std::vector<std::uint8_t>(shm_ring::frame_bytes(640, 360))};
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> rgba(640 * 360 * 4, 1), copy(rgba.size());
    // As the monitors do: one picture's buffer, reused for every frame.
    video_feeds::RgbaImage image;
    auto convert = [&] {
        if (!video_feeds::to_rgba(frame, image)) std::abort();
        benchmark::DoNotOptimize(image.pixels.data());
    };
    auto plain_copy = [&] {
        std::memcpy(copy.data(), rgba.data(), rgba.size());
        benchmark::DoNotOptimize(copy.data());
    };
    convert(), plain_copy();
    // Turn about, so a busy moment of the machine falls on both alike.
    double memcpy_ns = 0, convert_ns = 0;
    for (int round = 0; round < 200; ++round) {
        memcpy_ns += ns_of(plain_copy);
        convert_ns += ns_of(convert);
    }
    for (auto _ : state) convert();
    state.counters["to_rgba_ratio"] = convert_ns / memcpy_ns;
}

void BM_MonitorIdlePoll(benchmark::State& state) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("korvane-bench-idle-" + std::to_string(::getpid()) + ".ring")).string();
    auto writer = shm_ring::RingWriter::create_at(path, 640, 360, 30, 1);
    if (!writer) {
        state.SkipWithError(writer.error().c_str());
        return;
    }
    std::vector<std::uint8_t> picture(shm_ring::frame_bytes(640, 360), 0x80);
    writer->write_frame(picture.data(), 640, picture.data() + 640 * 360, 640, 1);
    shm_ring::RingReader reader(path);
    auto first = reader.read_latest(0, shm_ring::RingReader::Clock::now());
    std::uint64_t seen = first ? first->frames_written : 0;
    for (auto _ : state) {
        auto none = reader.read_latest(seen, shm_ring::RingReader::Clock::now());
        benchmark::DoNotOptimize(none);
    }
}

BENCHMARK(BM_MonitorFrameToRgba);
BENCHMARK(BM_MonitorIdlePoll);

}  // namespace
