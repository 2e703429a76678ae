// Start-up: the window shows nothing until the font atlas is ready (every text size with its
// symbol and emoji faces merged in), so its cost is part of the wait for the first drawn frame.
// Goal: the first drawn frame within 1 s of the window appearing. The build bakes the atlas and
// ships it beside the program, so a first start reads it; an atlas built from the font files
// (fonts other than the build's) is kept in the cache folder, and later starts read it back. Each
// case times both, turn about in one run: "built_ms" from the font files, "cached_ms" read from
// the cache, "x_built" cached / built.
#include "run_once.h"
#include "own_home.h"

#include "quiet_app.h"

#include "app/app.h"
#include "ui/font_atlas_cache.h"
#include "ui/fonts.h"
#include "ui/theme.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

using clock_type = std::chrono::steady_clock;

// The context with its atlas ready for the renderer, as the window makes it before its first
// frame; the atlas from the cache file, else the shipped one, or built when there is neither.
void make_context(const std::optional<std::filesystem::path>& cache,
                  const std::optional<std::filesystem::path>& shipped = std::nullopt) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1500, 900);
    fonts::install_font_definitions(cache, shipped);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    benchmark::DoNotOptimize(pixels);
    theme::apply_dark_theme();
}

// Times `start` with the atlas built and with it read from the cache, turn about.
template <class Start>
void built_against_cached(benchmark::State& state, Start start) {
    const auto cache = font_atlas_cache::default_file();
    std::filesystem::remove(cache);
    start(cache);  // the first start: built and kept
    if (!std::filesystem::exists(cache)) return state.SkipWithError("the atlas was not kept in the cache folder");
    double built = 0, cached = 0;
    for (auto _ : state) {
        auto t0 = clock_type::now();
        start(std::nullopt);
        auto t1 = clock_type::now();
        start(cache);
        auto t2 = clock_type::now();
        built += std::chrono::duration<double, std::milli>(t1 - t0).count();
        cached += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["built_ms"] = built / n;
    state.counters["cached_ms"] = cached / n;
    state.counters["x_built"] = cached / built;
    state.counters["cache_mb"] = static_cast<double>(std::filesystem::file_size(cache)) / 1e6;
}

void BM_FontAtlas(benchmark::State& state) {
    built_against_cached(state, [](const std::optional<std::filesystem::path>& cache) {
        make_context(cache);
        ImGui::DestroyContext();
    });
}
BENCHMARK(BM_FontAtlas)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(bench::iterations<10>);

// The window's start up to its first drawn frame (headless: no renderer): the atlas, the App
// and its first frame.
void first_frame(const std::optional<std::filesystem::path>& cache,
                 const std::optional<std::filesystem::path>& shipped = std::nullopt) {
    make_context(cache, shipped);
    {
        bench_support::QuietApp quiet;
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        quiet.app->update();
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    ImGui::DestroyContext();
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    built_against_cached(state, [](const std::optional<std::filesystem::path>& cache) { first_frame(cache); });
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(bench::iterations<5>);

// A first start on a fresh home (no cache) with the atlas shipped with the program, against the
// same start building the atlas, turn about: "shipped_ms", "built_ms", "x_built" shipped / built.
void BM_StartUpToFirstFrameOnAFreshHome(benchmark::State& state) {
    const auto shipped = font_atlas_cache::shipped_file();
    if (!shipped) return state.SkipWithError("no atlas is shipped with the program (the build bakes it)");
    const auto cache = font_atlas_cache::default_file();
    double built = 0, fresh = 0;
    for (auto _ : state) {
        std::filesystem::remove(cache);
        auto t0 = clock_type::now();
        first_frame(std::nullopt);
        auto t1 = clock_type::now();
        first_frame(cache, shipped);
        auto t2 = clock_type::now();
        if (std::filesystem::exists(cache)) return state.SkipWithError("the shipped atlas was not read: it was built");
        built += std::chrono::duration<double, std::milli>(t1 - t0).count();
        fresh += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["built_ms"] = built / n;
    state.counters["shipped_ms"] = fresh / n;
    state.counters["x_built"] = fresh / built;
}
BENCHMARK(BM_StartUpToFirstFrameOnAFreshHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(bench::iterations<5>);

}  // namespace
