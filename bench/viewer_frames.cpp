// The media viewer's pictures: one 640x360 RGB picture from ffmpeg's pipe made into the RGBA
// picture the texture takes, and a 5 s clip decoded at 640x360 through the viewer's own picture
// process. "frames_per_s" against the 30 a second the viewer shows, by the wall clock: the decoding
// runs in ffmpeg's process, not in this thread.
#include "run_once.h"
#include "own_home.h"

#include "media_viewer/media_viewer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

std::filesystem::path five_seconds_of_video() {
    static const std::filesystem::path file = [] {
        auto path = bench_support::own_home.path() / "viewer.mp4";
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=1280x720:rate=30:duration=5 -c:v libx264 -preset ultrafast "
            "-pix_fmt yuv420p '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        return path;
    }();
    return file;
}

}  // namespace

static void BM_ViewerFrameConversion640x360(benchmark::State& state) {
    std::vector<std::uint8_t> rgb(640 * 360 * 3, 90);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto frame = media_viewer::frame_from_rgb(0, 640, 360, rgb.data());
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (wall.count() > 0) state.counters["frames_per_s"] = double(state.iterations()) / wall.count();
}
BENCHMARK(BM_ViewerFrameConversion640x360)->UseRealTime();

static void BM_ViewerDecodeOfFiveSeconds(benchmark::State& state) {
    const auto file = five_seconds_of_video();
    std::uint64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto running = std::make_shared<std::atomic<bool>>(true);
        auto error = std::make_shared<media_viewer::ErrorText>();
        auto [queue, slot] = media_viewer::start_video(file.string(), false, std::pair{640u, 360u}, std::nullopt, 0,
                                                       30, running, error);
        media_viewer::ViewerFrame frame;
        for (;;) {
            const auto took = queue->try_take(frame);
            if (took == media_viewer::FrameQueue::Take::Closed) break;
            if (took == media_viewer::FrameQueue::Take::Picture) ++frames;
            else std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        queue->receiver_gone();
        media_viewer::stop_child(*slot);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (wall.count() > 0) state.counters["frames_per_s"] = double(frames) / wall.count();
}
// Three decodes a repetition, five repetitions: their median, and how far they spread.
BENCHMARK(BM_ViewerDecodeOfFiveSeconds)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::iterations<3>)
    ->Apply(bench::repetitions<5>)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
