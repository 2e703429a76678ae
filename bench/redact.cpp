// Redaction runs on every log line: it must stay cheap for ordinary lines.
#include "diagnostics/redact.h"

#include <benchmark/benchmark.h>

static void BM_RedactPlainLine(benchmark::State& state) {
    const std::string line = "obs: scene item 12 enabled in Korvane A after the take finished";
    for (auto _ : state) benchmark::DoNotOptimize(diagnostics::redact_secrets(line));
}
BENCHMARK(BM_RedactPlainLine);

static void BM_RedactJsonWithSecrets(benchmark::State& state) {
    const std::string line =
        R"({"op":6,"d":{"requestType":"SetStreamServiceSettings","requestData":{"streamServiceSettings":{"server":"rtmp://example/live","key":"abcd-efgh-ijkl"}}}})";
    for (auto _ : state) benchmark::DoNotOptimize(diagnostics::redact_secrets(line));
}
BENCHMARK(BM_RedactJsonWithSecrets);
