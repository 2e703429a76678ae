// One Teleprompter output frame, portrait 1080 × 1920, for a script of 2000 words whose layout is
// cached (only the first frame lays it out): the sender thread's work for each frame it sends.
// Goal: well inside one frame period at 15 fps (66 ms).
#include "own_home.h"

#include "ndi/prompter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string two_thousand_words() {
    const char* words[] = {"Welcome", "back", "to", "the", "show,", "tonight", "we", "talk", "with", "our", "guest"};
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += words[i % 11];
        text += (i % 97 == 96) ? "\n" : " ";
    }
    return text;
}

void BM_TeleprompterFrame(benchmark::State& state) {
    auto script = std::make_shared<ndi::PrompterState>();
    script->text = two_thousand_words();
    auto renderer = ndi::PrompterRenderer::make(script, 1080, 1920);
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    auto now = std::chrono::steady_clock::now();
    renderer->render(now);  // the layout
    for (auto _ : state) {
        now += std::chrono::milliseconds(66);
        benchmark::DoNotOptimize(renderer->render(now));
    }
    state.counters["layouts"] = static_cast<double>(renderer->layouts());
}
BENCHMARK(BM_TeleprompterFrame)->Unit(benchmark::kMillisecond);

}  // namespace
