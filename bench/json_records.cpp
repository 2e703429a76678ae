// Reading and writing a large document of show records (about 10 MB: placements and title
// styles) against nlohmann-json's own parse and dump of the same text. The counter
// "x_nlohmann" is nlohmann's time divided by ours: above 1 means we are faster. The App's own
// open and save of a show file are timed too, against nlohmann's parse and dump of that file.
#include "run_once.h"
#include "own_home.h"
#include "app/show_files/show_file_desk.h"
#include "quiet_app.h"

#include "platform/files.h"

#include "json/json.h"
#include "show_records/geometry.h"
#include "show_records/text_style.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

struct Document {
    std::vector<show::Placement> placements;
    std::vector<show::TitleStyle> styles;
    bool operator==(const Document&) const = default;
};

}  // namespace

template <>
struct json::Record<Document> {
    static constexpr std::string_view name = "Document";
    static auto fields() {
        return json::fields(json::field("placements", &Document::placements), json::field("styles", &Document::styles));
    }
};

namespace {

const Document& document() {
    static const Document doc = [] {
        Document d;
        for (int i = 0; i < 40000; ++i) {
            float f = static_cast<float>(i % 997) / 997.0f;
            switch (i % 4) {
                case 0: d.placements.push_back(show::Placement::Fullscreen{}); break;
                case 1:
                    d.placements.push_back(show::Placement::Corner{static_cast<show::Corner>(i % 4), f, {20.0f, f * 40}});
                    break;
                case 2: d.placements.push_back(show::Placement::LowerThird{}); break;
                default: d.placements.push_back(show::Placement::Custom{f, 1 - f, f / 2, 0.25f}); break;
            }
            show::TitleStyle style;
            style.font_size = static_cast<std::uint32_t>(i % 200);
            style.face = i % 3 ? "Noto Sans" : "Georgia \"Bold\"";
            style.color = {static_cast<std::uint8_t>(i), 20, 30};
            style.wrap = static_cast<std::uint64_t>(i);
            d.styles.push_back(style);
        }
        return d;
    }();
    return doc;
}

// The document as indented text, written through the generic value (sorted keys, widened floats).
const std::string& document_text() {
    static const std::string text = json::print_pretty(json::to_value(document()));
    return text;
}

const nlohmann::json& document_value() {
    static const nlohmann::json value = nlohmann::json::parse(document_text());
    return value;
}

// Times `ours` and `theirs` in turn in every iteration, so that both meet the same machine
// load; the benchmark's time is ours, "nlohmann_ms" theirs, "x_nlohmann" theirs / ours.
template <class Ours, class Theirs>
void compare(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
    document_value();  // built once, before any timing
    double ours_seconds = 0;
    double theirs_seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ours();
        auto t1 = std::chrono::steady_clock::now();
        theirs();
        auto t2 = std::chrono::steady_clock::now();
        double mine = std::chrono::duration<double>(t1 - t0).count();
        ours_seconds += mine;
        theirs_seconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document_text().size()));
    state.counters["nlohmann_ms"] = theirs_seconds * 1000 / static_cast<double>(state.iterations());
    state.counters["x_nlohmann"] = theirs_seconds / ours_seconds;
}

void nlohmann_parse() { benchmark::DoNotOptimize(nlohmann::json::parse(document_text())); }

// Each case takes a fifth of a second or more: at the library's half second it ran three times,
// and two runs differed twofold. Five repetitions of two seconds each give their median, and
// their spread says how steady it was.
void steady(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->UseManualTime()->ReportAggregatesOnly(true);
    bench::measured_for<2>(run);
    bench::repetitions<5>(run);
}
void nlohmann_dump() { benchmark::DoNotOptimize(document_value().dump(2)); }

void BM_ReadRecordsFromText(benchmark::State& state) {
    compare(
        state,
        [] {
            auto doc = json::from_text<Document>(document_text());
            if (!doc) std::abort();
            benchmark::DoNotOptimize(doc);
        },
        nlohmann_parse);
}
BENCHMARK(BM_ReadRecordsFromText)->Apply(steady);

void BM_ReadRecordsThroughValue(benchmark::State& state) {
    compare(
        state,
        [] {
            auto value = json::parse(document_text());
            auto doc = json::from_value<Document>(*value);
            if (!doc) std::abort();
            benchmark::DoNotOptimize(doc);
        },
        nlohmann_parse);
}
BENCHMARK(BM_ReadRecordsThroughValue)->Apply(steady);

void BM_ParseValue(benchmark::State& state) {
    compare(state, [] { benchmark::DoNotOptimize(json::parse(document_text())); }, nlohmann_parse);
}
BENCHMARK(BM_ParseValue)->Apply(steady);

void BM_WriteRecordsIndented(benchmark::State& state) {
    compare(state, [] { benchmark::DoNotOptimize(json::to_pretty(document())); }, nlohmann_dump);
}
BENCHMARK(BM_WriteRecordsIndented)->Apply(steady);

void BM_WriteRecordsThroughValue(benchmark::State& state) {
    // nlohmann's side builds its value too (a copy of the parsed document) before dumping it.
    compare(
        state, [] { benchmark::DoNotOptimize(json::print_pretty(json::to_value(document()))); },
        [] {
            nlohmann::json copy = document_value();
            benchmark::DoNotOptimize(copy.dump(2));
        });
}
BENCHMARK(BM_WriteRecordsThroughValue)->Apply(steady);

void BM_PrintValue(benchmark::State& state) {
    compare(state, [] { benchmark::DoNotOptimize(json::print_pretty(document_value())); }, nlohmann_dump);
}
BENCHMARK(BM_PrintValue)->Apply(steady);

// The App opening a show file of about 10 MB and saving it again, through its own paths (the
// menu's Open and Save), against nlohmann's parse and dump(2) of the same file's text, turn
// about, each side freeing what it made. "times_nlohmann" is ours / theirs; the goal is 0.6, on
// "times_nlohmann_unfreed" (theirs without freeing its value) too. The saved file must be byte for byte
// what the show's generic value gives (how saving wrote it before it wrote the document directly).
void BM_AppOpenAndSaveShowFile(benchmark::State& state) {
    // Each run of the benchmark (the library may run it more than once) saves into a folder of
    // its own: a second "Big" in the same Shows folder would be refused.
    static int runs = 0;
    const auto root = bench_support::own_home.path() / ("show-file-bench-" + std::to_string(++runs));
    settings::AppSettings settings;
    settings.bulk_media_folder = (root / "bulk").string();
    settings.media_folder = (root / "media").string();
    bench_support::QuietApp quiet(settings);
    App& app = *quiet.app;
    auto rows = bench_support::picture_rows(160, 25);
    for (auto& row : rows)
        for (auto& shot : row.shots) {
            shot.lower_third_text = "Words on the shot " + shot.name + " with a \"quote\" and é";
            shot.volume = 0.3f;
        }
    app.show().set_layers(std::move(rows));
    if (!app.show_file_desk().save_show_as("Big")) {
        const std::string said = app.status().history.empty() ? std::string("nothing said") : app.status().history.back().text;
        return state.SkipWithError(("the show could not be saved: " + said).c_str());
    }
    const auto file = root / "bulk" / "Shows" / "Big.json";
    const auto written = files::read(file);
    if (!written) return state.SkipWithError("the saved show could not be read");
    auto record = *app.show_file_desk().show_file().record;
    record.content = app.show_file_desk().project_file().to_value();
    if (record.to_json().value_or("") != *written)
        return state.SkipWithError("the saved bytes differ from the generic value's text");
    double ours_seconds = 0, theirs_seconds = 0, theirs_free_seconds = 0, open_seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        app.show_file_desk().open_show_checked(file);
        auto opened = std::chrono::steady_clock::now();
        if (!app.show_file_desk().save_show()) return state.SkipWithError("saving again failed");
        auto t1 = std::chrono::steady_clock::now();
        auto dumped = t1;
        {
            // Freed inside its time, as our open frees the show it replaces inside ours.
            auto value = nlohmann::json::parse(*written);
            benchmark::DoNotOptimize(value.dump(2));
            dumped = std::chrono::steady_clock::now();
        }
        auto t2 = std::chrono::steady_clock::now();
        open_seconds += std::chrono::duration<double>(opened - t0).count();
        ours_seconds += std::chrono::duration<double>(t1 - t0).count();
        theirs_seconds += std::chrono::duration<double>(t2 - t1).count();
        theirs_free_seconds += std::chrono::duration<double>(t2 - dumped).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (files::read(file) != written) return state.SkipWithError("saving again changed the file");
    state.counters["file_mb"] = static_cast<double>(written->size()) / 1e6;
    const auto per_iteration_ms = [&](double seconds) { return seconds * 1000 / static_cast<double>(state.iterations()); };
    state.counters["nlohmann_ms"] = per_iteration_ms(theirs_seconds);
    state.counters["open_ms"] = per_iteration_ms(open_seconds);
    state.counters["save_ms"] = per_iteration_ms(ours_seconds - open_seconds);
    state.counters["nlohmann_free_ms"] = per_iteration_ms(theirs_free_seconds);
    state.counters["times_nlohmann"] = ours_seconds / theirs_seconds;
    // The older yardstick, nlohmann's parse and dump alone (its free left out): the goal holds there too.
    state.counters["times_nlohmann_unfreed"] = ours_seconds / (theirs_seconds - theirs_free_seconds);
}
BENCHMARK(BM_AppOpenAndSaveShowFile)->Apply(steady);

}  // namespace
