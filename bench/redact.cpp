// Redaction runs on every log line: it must stay cheap for ordinary lines.
#include "run_once.h"
#include "own_home.h"

#include "diagnostics/redact.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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

namespace {

// About `bytes` of obs-websocket traffic as the log holds it: one JSON message per line, with
// the secrets OBS's settings carry, and one long line of 4,000 members that are secrets.
std::string json_log_lines(size_t bytes) {
    std::string text = R"({"op":7,"d":{"requestType":"GetPersistentData","responseData":{"slotValue":[)";
    for (int i = 0; i < 4000; ++i)
        text += R"({"name":"Destination )" + std::to_string(i) + R"(","key":"live_)" + std::to_string(i) + R"("},)";
    text += "]}}}\n";
    for (int i = 0; text.size() < bytes; ++i) {
        text += R"({"op":7,"d":{"requestType":"GetStreamServiceSettings","requestId":")" + std::to_string(i) +
                R"(","requestStatus":{"result":true,"code":100},"responseData":{"streamServiceType":"rtmp_custom",)"
                R"("streamServiceSettings":{"server":"rtmp://live.example/app","key":"live_)" +
                std::to_string(i * 7919) + R"(","stream_key":"live_)" + std::to_string(i * 7919) +
                R"(","use_auth":true,"username":"show","password":"pw)" + std::to_string(i) +
                R"(","server_password":"pw)" + std::to_string(i) + R"("}}}})"
                "\n";
    }
    return text;
}

// The yardstick: one plain pass over the same text, counting its lines (a copy made byte by byte
// costs several times this and flattered the ratio).
std::size_t plain_scan(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A scan nearer the machine's limit, reported beside the goal: GCC leaves std::count a loop of one
// byte a step, while memchr looks at a whole vector a step.
std::size_t memchr_scan(std::string_view text) {
    std::size_t lines = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr) {
        ++lines;
        ++at;
    }
    return lines;
}

std::chrono::nanoseconds thread_time() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Whether the redacted log keeps none of the secrets json_log_lines wrote: a faster redaction
// that lets one through must not pass for a faster one.
bool keeps_no_secret(std::string_view redacted) {
    return redacted.find("live_") == std::string_view::npos && redacted.find("\"pw") == std::string_view::npos;
}

double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Redacting a megabyte of JSON log lines (a crash report's or a bug report's log tail) stays
// within a few times of merely reading it through: "times_plain_scan" is the ratio to std::count,
// and the goal is 1.5; "times_memchr_scan" is the ratio to a memchr-driven count, reported only.
// All three run turn about on the same text, timed by this thread's processor time, so a burst of
// load lands on all three alike; in each of nine rounds the fastest run of each is compared, since
// a busy machine only ever adds time. The goal holds the median round ("times_plain_scan"; the
// other figures are that round's), and "worst_round" and "best_round" show the spread, in one run
// of the benchmark: a fixed count of runs, so that a failing round can't cut the measuring short.
// Left out: writing the log line, which every log line pays whatever the redaction costs.
static void BM_RedactMegabyteOfJsonLogLines(benchmark::State& state) {
    constexpr double goal = 1.5;
    constexpr int rounds = 9;
    const std::string text = json_log_lines(1 << 20);
    if (plain_scan(text) != memchr_scan(text)) return state.SkipWithError("the two scans count differently");
    if (!keeps_no_secret(diagnostics::redact_secrets(text))) return state.SkipWithError("a secret was left in the log");
    const auto runs_per_round = state.max_iterations / rounds;
    std::vector<double> ratios, memchr_ratios, scan_us, memchr_us, redact_us;  // each round's
    constexpr auto none = std::chrono::nanoseconds::max();
    auto scanning = none, memchr_scanning = none, redacting = none;
    std::int64_t run = 0;
    for (auto _ : state) {
        auto start = thread_time();
        benchmark::DoNotOptimize(plain_scan(text));
        auto scanned = thread_time();
        benchmark::DoNotOptimize(memchr_scan(text));
        auto memchr_scanned = thread_time();
        benchmark::DoNotOptimize(diagnostics::redact_secrets(text));
        redacting = std::min(redacting, thread_time() - memchr_scanned);
        memchr_scanning = std::min(memchr_scanning, memchr_scanned - scanned);
        scanning = std::min(scanning, scanned - start);
        if (++run % runs_per_round == 0) {
            const auto redact = static_cast<double>(redacting.count());
            ratios.push_back(redact / static_cast<double>(scanning.count()));
            memchr_ratios.push_back(redact / static_cast<double>(memchr_scanning.count()));
            scan_us.push_back(static_cast<double>(scanning.count()) / 1e3);
            memchr_us.push_back(static_cast<double>(memchr_scanning.count()) / 1e3);
            redact_us.push_back(redact / 1e3);
            scanning = memchr_scanning = redacting = none;
        }
    }
    const double median = median_of(ratios);
    const auto median_at = static_cast<std::size_t>(std::find(ratios.begin(), ratios.end(), median) - ratios.begin());
    state.counters["times_plain_scan"] = median;
    state.counters["times_memchr_scan"] = memchr_ratios[median_at];
    state.counters["scan_us"] = scan_us[median_at];
    state.counters["memchr_scan_us"] = memchr_us[median_at];
    state.counters["redact_us"] = redact_us[median_at];
    state.counters["worst_round"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["best_round"] = *std::min_element(ratios.begin(), ratios.end());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    if (median > goal)
        state.SkipWithError(
            ("the median round's redaction took " + std::to_string(median) + " times a plain scan (" +
             std::to_string(redact_us[median_at]) + " against " + std::to_string(scan_us[median_at]) +
             " us; a memchr scan " + std::to_string(memchr_us[median_at]) + " us); the goal is 1.5")
                .c_str());
}
BENCHMARK(BM_RedactMegabyteOfJsonLogLines)->Unit(benchmark::kMillisecond)->Apply(bench::iterations<1800, 9>);  // a run a round
