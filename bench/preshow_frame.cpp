// The Pre-show window open over a connected, quiet App, headless: an idle frame with 300 saved
// shows in the list against one with none, in the same run (their medians and the ratio). The
// case also runs long enough (BENCH_PRESHOW_SECONDS, 10 s by default, per size) for an outside
// look at the frame's system calls: `strace -c -f -p <pid>` attached while it runs should count
// none of the file system's (no stat, openat or readlink) beyond the renderer's own.
#include "own_home.h"

#include "quiet_app.h"

#include "app/app.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "platform/files.h"
#include "show_format/show_list.h"
#include "ui/headless.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

void preshow_frames(benchmark::State& state) {
    const auto shows = static_cast<int>(state.range(0));
    headless::create_context(1500, 900);
    bench_support::QuietApp quiet;
    App& app = *quiet.app;
    auto folder = show_format::shows_folder(app.settings().bulk_media_folder);
    if (!folder) {
        state.SkipWithError("no shows folder");
        return;
    }
    std::filesystem::remove_all(*folder);
    std::filesystem::create_directories(*folder);
    for (int i = 0; i < shows; ++i) {
        const auto name = "Show " + std::to_string(i);
        files::write_private(*folder / (name + ".json"), "{\"name\": \"" + name + "\"}");
    }
    app.main_windows_desk().open_preshow();
    if (!app.main_windows_desk().windows().listed_shows.empty()) app.main_windows_desk().select_listed_row(0);
    auto frame = [&] {
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        app.update();
        ImGui::Render();
    };
    for (int i = 0; i < 10; ++i) frame();
    const char* seconds_text = std::getenv("BENCH_PRESHOW_SECONDS");
    const auto seconds = std::chrono::seconds(seconds_text ? std::atoi(seconds_text) : 10);
    std::vector<double> frames_ms;
    for (auto _ : state) {
        const auto until = std::chrono::steady_clock::now() + seconds;
        while (std::chrono::steady_clock::now() < until) {
            const auto start = std::chrono::steady_clock::now();
            frame();
            frames_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(frames_ms.begin(), frames_ms.end());
    static double empty_median = 0;
    const double median = frames_ms[frames_ms.size() / 2];
    if (shows == 0) empty_median = median;
    state.counters["median_ms"] = median;
    state.counters["frames"] = static_cast<double>(frames_ms.size());
    // The window stayed open over the listed shows throughout.
    state.counters["open"] = app.main_windows_desk().windows().preshow_open ? 1 : 0;
    state.counters["listed"] = static_cast<double>(app.main_windows_desk().windows().listed_shows.size());
    if (shows > 0 && empty_median > 0) state.counters["x_no_shows"] = median / empty_median;
}
BENCHMARK(preshow_frames)->Arg(0)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
