// Start-up: the window shows nothing until the font atlas is built (every text size with its
// symbol and emoji faces merged in), so its cost is part of the wait for the first drawn frame.
// Goal: the first drawn frame within 1 s of the window appearing.
#include "own_home.h"

#include "ui/headless.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

namespace {

// The context with its atlas built, as the window makes it before its first frame.
void BM_FontAtlasBuild(benchmark::State& state) {
    for (auto _ : state) {
        headless::create_context(1500, 900);
        benchmark::DoNotOptimize(ImGui::GetIO().Fonts->TexHeight);
        ImGui::DestroyContext();
    }
}
BENCHMARK(BM_FontAtlasBuild)->Unit(benchmark::kMillisecond);

}  // namespace
