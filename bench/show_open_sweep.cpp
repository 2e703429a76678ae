// Opening a small show costs the same whatever else lies in the shows folder: the App opening a
// show of about 0.3 MB through its own path (the menu's Open), its sweep of the generated files
// included, alone in its shows folder and beside eight saved shows of about 15 MB, turn about.
// "times_alone" is the median open beside them over the median open alone; the goal is 1.2. The sweep runs on
// its worker, and each open waits for it here, so the reading it does is timed too.
// Left out: the first reading of each large show, which the App does once a run (here before the
// timing), and the frames drawn meanwhile.
#include "run_once.h"
#include "own_home.h"
#include "app/show_files/show_file_desk.h"
#include "quiet_app.h"

#include "library/cache_folders.h"
#include "platform/files.h"
#include "show_format/show_format.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A saved show of about 15 MB: rows of clips, each its own trim in the cache, with words.
show_format::ShowFormat large_show() {
    show::ProjectFile document;
    document.version = 1;
    for (int r = 0; r < 20; ++r) {
        show::LayerSpec layer;
        layer.name = "Row " + std::to_string(r + 1);
        for (int i = 0; i < 250; ++i) {
            show::ShotSpec shot;
            shot.name = "Clip " + std::to_string(r * 250 + i + 1);
            shot.source_type = show::SourceType::Video;
            shot.source_ref = "cache:video_trims/trim-" + std::to_string(r * 250 + i) + ".mp4";
            shot.lower_third_text = "Words on the shot " + shot.name + " with a \"quote\" and é";
            layer.shots.push_back(std::move(shot));
        }
        document.layers.push_back(std::move(layer));
    }
    show_format::ShowFormat record;
    record.name = "Large";
    record.content = document.to_value();
    return record;
}

void BM_AppOpenSmallShowBesideLargeShows(benchmark::State& state) {
    static int runs = 0;
    const auto root = bench_support::own_home.path() / ("show-sweep-bench-" + std::to_string(++runs));
    settings::AppSettings settings;
    settings.bulk_media_folder = (root / "bulk").string();
    settings.media_folder = (root / "media").string();
    bench_support::QuietApp quiet(settings);
    App& app = *quiet.app;
    app.show().set_layers(bench_support::picture_rows(4, 25));
    if (!app.show_file_desk().save_show_as("Small")) return state.SkipWithError("the small show could not be saved");
    const auto shows = root / "bulk" / "Shows";
    const auto small = shows / "Small.json";
    const auto aside = root / "aside";
    fs::create_directories(aside);
    if (!show_format::save(large_show(), aside / "Large 1.json")) return state.SkipWithError("a large show could not be saved");
    std::vector<std::string> large;
    for (int i = 1; i <= 8; ++i) {
        large.push_back("Large " + std::to_string(i) + ".json");
        if (i > 1) fs::copy_file(aside / large.front(), aside / large.back());
    }
    // Trims the large shows name, young enough that no sweep takes them: each is looked up.
    fs::create_directories(library::video_trims_dir());
    for (int i = 0; i < 200; ++i)
        if (!files::write_private(library::video_trims_dir() / ("trim-" + std::to_string(i * 97) + ".mp4"), "trim"))
            return state.SkipWithError("a trim could not be written");
    auto move_all = [&](const fs::path& from, const fs::path& to) {
        for (const auto& name : large) fs::rename(from / name, to / name);
    };
    auto open = [&] {
        const auto start = std::chrono::steady_clock::now();
        app.show_file_desk().open_show_checked(small);
        app.show_file_desk().settle_generated_sweep();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The run's first reading of the large shows.
    move_all(aside, shows);
    const double first_beside = open();
    std::vector<double> alone_seconds, beside_seconds;
    for (auto _ : state) {
        move_all(shows, aside);
        alone_seconds.push_back(open());
        move_all(aside, shows);
        beside_seconds.push_back(open());
        state.SetIterationTime(beside_seconds.back());
    }
    for (const auto& name : large)
        if (!fs::exists(shows / name)) return state.SkipWithError("a large show went missing");
    // Medians: an open writes the settings, and a busy disk now and then holds one write long.
    const auto median_ms = [](std::vector<double> seconds) {
        std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2), seconds.end());
        return seconds[seconds.size() / 2] * 1000;
    };
    state.counters["small_mb"] = static_cast<double>(fs::file_size(small)) / 1e6;
    state.counters["large_mb"] = static_cast<double>(fs::file_size(shows / large.front())) / 1e6;
    state.counters["first_beside_ms"] = first_beside * 1000;
    const double alone_ms = median_ms(alone_seconds), beside_ms = median_ms(beside_seconds);
    state.counters["alone_ms"] = alone_ms;
    state.counters["beside_ms"] = beside_ms;
    state.counters["times_alone"] = beside_ms / alone_ms;
}
BENCHMARK(BM_AppOpenSmallShowBesideLargeShows)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(bench::iterations<60>);

}  // namespace
